#pragma once
// The star spawner (on the object named "Stars"): places a race's stars ahead of the player,
// counts those collected, shows the count and announces the objective.

#include "track/spawner_bases.hpp"

namespace skv {

class Stars_handler : public counting_spawner {
  public:
    // Settings.
    int total_stars = 12;
    Prefab star_prefeb;
    Handle<UiText> Star_got_text;
    int generate_time_min_range = 4;
    int generate_time_max_range = 9;  // the interval is drawn up to one less
    int stars_for_this_lap = 8;

    void gen_Star();
    void got_Star();
    bool Stars_obj_cleared() const { return Star_got >= stars_for_this_lap; }
    int Total_star_collected() const { return Star_got; }
    int Total_star_for_lap() const { return total_stars; }

    // Read-only views for tests and tools.
    int spawned() const { return stars_gen; }
    int interval() const { return time; }

    void on_start() override;
    OpTable ops() const override;

  private:
    void spawn();

    int stars_gen = 0;
    int time = 0;
    int Star_got = 0;
};

}  // namespace skv
