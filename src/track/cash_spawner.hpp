#pragma once
// The cash spawner: places a race's cash ahead of the player, counts what is collected,
// shows the count and announces the objective (its calls keep the checkpoint names).

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"

namespace skv {

class cash_obj : public Component {
  public:
    // Settings.
    Handle<GameObject> waypoint_parent;
    int Total_cash = 20;
    Prefab cash_prefeb;
    Handle<UiText> cash_got_text;
    Handle<GameObject> particles;
    int time_range = 6;
    Handle<GameObject> player;  // the player's carrier, with hoMove
    int cash_for_lap = 0;
    Handle<GameObject> obj_completed;
    Handle<UiText> obj_completed_text;

    void gen_Checkpoint();
    void got_Check_point();
    void deactive_particle();
    void deactive_obj_completed();
    void readjust_gen_timer();
    bool cash_obj_cleared() const { return num_of_cash_got >= cash_for_lap; }
    int Total_cash_collected() const { return num_of_cash_got; }
    int Total_cash_for_lap() const { return Total_cash; }

    // Read-only views for tests and tools.
    int spawned() const { return cash_gen; }
    int interval() const { return time_to_generate; }
    GameObject* last_copy() const { return obj.get(); }
    GameObject* last_waypoint() const { return pos.get(); }
    float last_lane_offset() const { return z_pos; }

    void on_start() override;
    OpTable ops() const override;

  private:
    void spawn();

    Handle<GameObject> pos;
    int cash_gen = 0;
    Handle<GameObject> obj;
    int time_to_generate = 0;
    int num_of_cash_got = 0;
    float z_pos = 0;
    bool warned_ = false;
};

}  // namespace skv
