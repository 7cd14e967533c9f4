#pragma once
// Fades a black full-screen image away, then hides it.

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class UiImage;

class fadout : public Component {
  public:
    float change = 1;  // alpha per second

    void awake() override;
    void update() override;

  private:
    Handle<UiImage> image_;
    float a = 1;
};

}  // namespace skv
