#pragma once
// The loading panel's circle: fills over eight seconds of game time from its first showing.

#include "common/component.hpp"

namespace skv {

class UiImage;

class LoadingCircle : public Component {
  public:
    static constexpr float kFillPerSecond = 0.125f;

    Handle<UiImage> circularSilder;

    void on_start() override;
    void update() override;

    float loading_time() const { return loadingTime; }

  private:
    float loadingTime = 0;
};

}  // namespace skv
