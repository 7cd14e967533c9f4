#pragma once
// The cash spawner: places a race's cash ahead of the player, counts what is collected,
// shows the count and announces the objective (its calls keep the checkpoint names).

#include "track/spawner_bases.hpp"

namespace skv {

class cash_obj : public counting_spawner {
  public:
    // Settings.
    int Total_cash = 20;
    Prefab cash_prefeb;
    Handle<UiText> cash_got_text;
    int time_range = 6;
    int cash_for_lap = 0;

    void gen_Checkpoint();
    void got_Check_point();
    void readjust_gen_timer();
    bool cash_obj_cleared() const { return num_of_cash_got >= cash_for_lap; }
    int Total_cash_collected() const { return num_of_cash_got; }
    int Total_cash_for_lap() const { return Total_cash; }

    // Read-only views for tests and tools.
    int spawned() const { return cash_gen; }
    int interval() const { return time_to_generate; }

    void on_start() override;
    OpTable ops() const override;

  private:
    void spawn();

    int cash_gen = 0;
    int time_to_generate = 0;
    int num_of_cash_got = 0;
};

}  // namespace skv
