#pragma once
// Spins the prize wheel by a swipe down over the screen, once per load of the menu scene.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/math.hpp"
#include "menus/wheel_screen.hpp"

namespace skv {

class swape_wheel : public Component {
  public:
    static constexpr float kMaxLength = 1500;

    float swape_distt = 120;  // minimum swipe length in screen pixels
    Handle<GameObject> wheel;

    void on_start() override;
    void update() override;

  private:
    Vec2 start_point, end_point, current_swipe_dir;
    bool wait_for_touch_again = false;
    WheelTicking ticking_;
};

}  // namespace skv
