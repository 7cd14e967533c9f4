#pragma once
// The prize wheel's motion: a turning speed that decays back toward rest frame by frame, the
// overlay that fades in as it slows, and the prize when it comes to rest.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "menus/wheel_screen.hpp"

namespace skv {

class UiImage;

class rotate_wheel : public Component {
  public:
    static constexpr float kRest = -0.5f;
    static constexpr float kOpaqueFrom = -10;

    float rotation = 0;                     // degrees per second; negative while turning
    Handle<GameObject> main_obj;            // carries daily_deal_handler
    Handle<GameObject> daily_deal_win_obj;  // the pointer, carries daily_deals_wins
    Handle<UiImage> transparent_image;

    void activate_transparent_image(float val);
    void de_activate_transparent_image();

    void on_start() override;
    void update() override;
    OpTable ops() const override;

    bool turning() const { return rotation < kRest; }

  private:
    float decrease = 1;
    bool wheel_is_rotated = false;
    float Low_end = 0;
    WheelTicking ticking_;
};

}  // namespace skv
