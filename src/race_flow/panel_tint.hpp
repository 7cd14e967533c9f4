#pragma once
// Tints a full-screen panel while a boost or slow motion runs; the tint fades when it ends.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/math.hpp"

namespace skv {

class UiImage;

class panel_color : public Component {
  public:
    static constexpr float kTintAlpha = 0.15f;
    static constexpr float kFadeRate = 0.35f;  // alpha per second

    void awake() override;
    void on_start() override;
    void update() override;

    void assign_color(Vec3 c);
    void make_transparent();
    void lock_transparent();

    bool fading() const { return increase_alpha; }

    OpTable ops() const override;

  private:
    Handle<UiImage> image_;
    bool increase_alpha = false;  // the fade-out runs (despite its name it lowers the alpha)
    float alpha = 0;
};

}  // namespace skv
