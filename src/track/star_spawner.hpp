#pragma once
// The star spawner (on the object named "Stars"): places a race's stars ahead of the player,
// counts those collected, shows the count and announces the objective.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"

namespace skv {

class Stars_handler : public Component {
  public:
    // Settings.
    Handle<GameObject> waypoint_parent;
    int total_stars = 12;
    Prefab star_prefeb;
    Handle<UiText> Star_got_text;
    Handle<GameObject> particles;
    int generate_time_min_range = 4;
    int generate_time_max_range = 9;  // the interval is drawn up to one less
    Handle<GameObject> player;        // the player's carrier, with hoMove
    int stars_for_this_lap = 8;
    Handle<GameObject> obj_completed;
    Handle<UiText> obj_completed_text;

    void gen_Star();
    void got_Star();
    void deactive_particle();
    void deactive_obj_completed();
    bool Stars_obj_cleared() const { return Star_got >= stars_for_this_lap; }
    int Total_star_collected() const { return Star_got; }
    int Total_star_for_lap() const { return total_stars; }

    // Read-only views for tests and tools.
    int spawned() const { return stars_gen; }
    int interval() const { return time; }
    GameObject* last_copy() const { return obj.get(); }
    GameObject* last_waypoint() const { return pos.get(); }
    float last_lane_offset() const { return z_pos; }

    void on_start() override;
    OpTable ops() const override;

  private:
    void spawn();

    Handle<GameObject> pos;
    int stars_gen = 0;
    Handle<GameObject> obj;
    int time = 0;
    int Star_got = 0;
    float z_pos = 0;
    bool warned_ = false;
};

}  // namespace skv
