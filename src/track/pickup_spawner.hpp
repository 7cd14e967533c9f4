#pragma once
// A timed spawner: places a copy of any pickup template ahead of the player at random
// intervals, for the whole race.

#include <string>

#include "track/spawner_bases.hpp"

namespace skv {

class prefeb_generator : public timed_spawner {
  public:
    // Settings.
    Prefab prefeb_to_generate;
    int min_time = 30;
    int max_time = 50;  // the interval is drawn up to one less
    float y_pos_to_add = 2;
    std::string what = "pickup";  // names the pickup in the "spawn" event

    void gen_prefeb();

    void on_start() override;
    OpTable ops() const override;

  private:
    void schedule();
};

}  // namespace skv
