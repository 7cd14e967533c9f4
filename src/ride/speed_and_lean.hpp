#pragma once
// Decides once per frame how fast the bike goes and how far it leans, and runs the bike's
// endings: the crash, running out of fuel and the finished race.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "ride/step_order.hpp"

namespace skv {

class hoMove;

class player_speed_and_bend : public Component {
  public:
    enum class state { alive = 0, death = 1, lap_complete = 2, out_of_fuel = 3 };

    // Settings.
    Handle<GameObject> player_homove_parent;
    int turn_speed = 60;
    int straight_speed = 120;
    int acceleration = 20;
    int turn_reduction = 30;
    int turn_angle = 20;
    Handle<GameObject> rotation_obj;

    // State read by other components.
    state current_state = state::alive;
    bool at_turn = false;

    void death();
    void out_of_fuel();
    void alive_again();
    void lap_complete();
    void lap_complete_animate_cam_follow();
    void boost_up();
    void slow();
    void normal();

    float speed_given() const { return current_speed; }
    int speed_before_boost() const { return straight_speed_bef_boost; }
    hoMove* mover() const { return hm.get(); }

    void awake() override;
    void update() override;
    int update_order() const override { return step_order::speed; }
    OpTable ops() const override;

  private:
    void lean(float angle, float rate);
    void set_swipe_enabled(bool on);
    void hand_over_to_canvas(std::string_view message);
    // Enters a braking state; the hand-over of the new state is still to come.
    void enter(state s);
    // Brakes current_speed by `rate` per second; true once, on the frame the bike is at rest.
    bool brake(float rate, float dt);

    float current_speed = 0;
    Handle<hoMove> hm;
    Handle<GameObject> way_point;
    Handle<GameObject> cam_follow;
    int straight_speed_bef_boost = 0;
    int effect_change_ = 0;     // what the running boost or slow motion added to straight_speed
    bool handed_over_ = false;  // the bike came to rest in the present braking state
    bool warned_no_mover_ = false;
};

}  // namespace skv
