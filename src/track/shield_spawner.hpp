#pragma once
// A timed spawner: places a shield pickup ahead of the player at random intervals, for the
// whole race.

#include "track/spawner_bases.hpp"

namespace skv {

class shield_gen : public timed_spawner {
  public:
    // Settings.
    Prefab Health_prefeb;  // the shield pickup
    int min_time = 25;
    int max_time = 40;  // the interval is drawn up to one less

    void gen_shield();

    void on_start() override;
    OpTable ops() const override;

  private:
    void schedule();
};

}  // namespace skv
