#pragma once
// The start of a race on the camera-follow object: a random camera move, the one-time help
// panel, the countdown, the start panel ("GO!") with its commentary, and the arming of the
// bike's contacts; a camera move at every lap line. The bike waits until the start panel.

#include <string>
#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "ride/step_order.hpp"

namespace skv {

class random_anim_at_start : public Component {
  public:
    static constexpr float kHelpEarly = 1;     // the help opens this long before the move ends
    static constexpr float kHelpShown = 4;     // seconds the help page stays
    static constexpr float kArmDelay = 0.25f;  // start panel to contacts armed

    // Settings.
    int total_anim = 3;
    Handle<GameObject> Start_cat;
    Handle<GameObject> help_cat;
    std::vector<Handle<GameObject>> help_nested_cat;  // element 0: the race-start page
    Handle<GameObject> level_1_sound;
    // The countdown row, shown after the help panel; its last image is Start_cat (none: the
    // start panel opens at once).
    Handle<GameObject> countdown;
    Handle<GameObject> mover;     // the bike's path mover, started by the start panel
    Handle<GameObject> tutorial;  // the gesture tutorial, whose clock starts with the ride

    void active_help_cat();
    void deactive_help_cat();
    void active_start_cat();
    void can_collide();
    void lap_complete_anim();

    // The clip names taking part in the start move.
    const std::vector<std::string>& start_clips() const { return animations; }

    // The start panel has let the bike go.
    bool riding() const { return gone_; }

    void awake() override;
    void on_start() override;
    void update() override;
    int update_order() const override { return step_order::start; }
    OpTable ops() const override;

  private:
    GameObject* bike() const { return game_object().parent(); }
    void set_bike_trigger(bool on);
    // Holds the bike's speed and lanes, or lets them go.
    void hold_bike(bool on);
    void go();

    std::vector<std::string> animations;
    int array_index = 0;
    bool counting_ = false, gone_ = false;
};

}  // namespace skv
