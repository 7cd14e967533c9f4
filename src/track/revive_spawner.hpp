#pragma once
// Places the race's one revive token ahead of the player, 80 to 149 seconds into the race.

#include "track/spawner_bases.hpp"

namespace skv {

class revive_chance : public timed_spawner {
  public:
    static constexpr int kFirst = 80;
    static constexpr int kLast = 149;

    // Settings.
    Prefab prefeb;  // the revive token

    void gen();

    void on_start() override;
    OpTable ops() const override;
};

}  // namespace skv
