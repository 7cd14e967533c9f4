#pragma once
// The prize wheel screen: the spin button, the spins-left label and shine, the panel telling
// that no spins are left, and the way back to the main menu.

#include <cstdint>

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class UiText;
class play_tik_tik;

// The wheel's ticking, switched by the spin button, the swipe and the wheel itself. Its
// component is looked up on the wheel at the first switch and kept; absent, no ticking.
class WheelTicking {
  public:
    // Switches the ticking on or off, when "Sound" lets it tick.
    void set(GameObject* wheel, bool on);

  private:
    Handle<play_tik_tik> tick_;
    bool looked_up_ = false;
};

class daily_deal_handler : public Component {
  public:
    static constexpr int kSpeedMin = 200, kSpeedMax = 499;

    Handle<GameObject> prev_cat;  // the main menu
    Handle<GameObject> no_more_daily_deals;
    Handle<GameObject> wheel;  // carries rotate_wheel and the ticking
    Handle<GameObject> shine;
    Handle<UiText> chances_remm;
    bool wait_for_touch_again = false;

    // Button operations.
    void rotate_wheel();
    void back_to_menu();
    void close_no_more_daily_deals();
    // Internal steps.
    void start();
    void no_more_chances();

    void update() override;
    OpTable ops() const override;

  private:
    bool initializer = false;
    int32_t shown_chances_ = -1;  // the count the label shows
    WheelTicking ticking_;
};

}  // namespace skv
