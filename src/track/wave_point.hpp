#pragma once
// Names one waypoint of the player's path "w", where the rider waves; a new one after each wave.

#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class activate_waving_waypoint : public Component {
  public:
    std::vector<Handle<GameObject>> expected_wave_point;  // candidate waypoints

    void set_new_wave_point();
    // The candidate now named "w".
    int wave_point() const { return temp; }

    void on_start() override;
    OpTable ops() const override;

  private:
    void pick();

    int temp = 0;
};

}  // namespace skv
