#pragma once
// The checkpoint spawner: places a race's checkpoints ahead of the player, counts those
// collected, shows the count and announces the objective.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"

namespace skv {

class create_check_point : public Component {
  public:
    // Settings.
    Handle<GameObject> waypoint_parent;
    int Total_checkpoint = 6;
    Prefab Checkpoint_prefeb;
    Handle<UiText> Checkpoint_got_text;
    Handle<GameObject> particles;
    int time_range = 10;
    Handle<GameObject> player;  // the player's carrier, with hoMove
    int check_point_for_lap = 4;
    Handle<GameObject> obj_completed;
    Handle<UiText> obj_completed_text;

    void gen_Checkpoint();
    void got_Check_point();
    void deactive_particle();
    void deactive_obj_completed();
    void readjust_gen_timer();
    bool check_point_obj_cleared() const { return Checkpoint_got >= check_point_for_lap; }
    int Total_check_point_collected() const { return Checkpoint_got; }
    int Total_check_point_for_lap() const { return Total_checkpoint; }

    // Read-only views for tests and tools.
    int spawned() const { return checkpoint_gen; }
    int interval() const { return time_to_generate; }
    GameObject* last_copy() const { return obj.get(); }
    GameObject* last_waypoint() const { return pos.get(); }
    float last_lane_offset() const { return z_pos; }

    void on_start() override;
    OpTable ops() const override;

  private:
    void spawn();

    Handle<GameObject> pos;
    int checkpoint_gen = 0;
    Handle<GameObject> obj;
    int time_to_generate = 0;
    int Checkpoint_got = 0;
    float z_pos = 0;
    bool warned_ = false;
};

}  // namespace skv
