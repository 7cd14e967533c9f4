#pragma once
// Decides once per frame how fast the bike goes and how far it leans, and runs the bike's
// endings: the crash, running out of fuel and the finished race.

#include "common/component.hpp"
#include "common/game_object.hpp"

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
    hoMove* mover() const { return hm; }

    void awake() override;
    void update() override;
    int update_order() const override { return step_order::speed; }
    OpTable ops() const override;

  private:
    void lean(float angle, float rate);
    void set_swipe_enabled(bool on);
    void hand_over_to_canvas(std::string_view message);

    float current_speed = 0;
    hoMove* hm = nullptr;
    GameObject* way_point = nullptr;
    Handle<GameObject> cam_follow;
    int straight_speed_bef_boost = 0;
};

}  // namespace skv
