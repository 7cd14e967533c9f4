#pragma once
// The checkpoint spawner: places a race's checkpoints ahead of the player, counts those
// collected, shows the count and announces the objective.

#include "track/spawner_bases.hpp"

namespace skv {

class create_check_point : public counting_spawner {
  public:
    // Settings.
    int Total_checkpoint = 6;
    Prefab Checkpoint_prefeb;
    Handle<UiText> Checkpoint_got_text;
    int time_range = 10;
    int check_point_for_lap = 4;

    void gen_Checkpoint();
    void got_Check_point();
    void readjust_gen_timer();
    bool check_point_obj_cleared() const { return Checkpoint_got >= check_point_for_lap; }
    int Total_check_point_collected() const { return Checkpoint_got; }
    int Total_check_point_for_lap() const { return Total_checkpoint; }

    // Read-only views for tests and tools.
    int spawned() const { return checkpoint_gen; }
    int interval() const { return time_to_generate; }

    void on_start() override;
    OpTable ops() const override;

  private:
    void spawn();

    int checkpoint_gen = 0;
    int time_to_generate = 0;
    int Checkpoint_got = 0;
};

}  // namespace skv
