#pragma once
// The prize wheel screen: the spin button, the spins-left label and shine, the panel telling
// that no spins are left, and the way back to the main menu.

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class UiText;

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
};

// Switches the wheel's ticking on or off, when "Sound" lets it tick; called by the spin
// button, the swipe and the wheel itself.
void set_wheel_ticking(GameObject* wheel, bool on);

}  // namespace skv
