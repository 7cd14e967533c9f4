#pragma once
// Checks after a frame that a race stays within what the game allows: fuel, health, charges,
// the lane, finite transforms, the time scale and the saved values.

#include <string>

#include "common/handle.hpp"

namespace skv {

class GameObject;
class World;

class RaceInvariants {
  public:
    static constexpr float kFuelMax = 1.1f;
    static constexpr float kLaneMax = 15;

    // False with the first fault found, as "frame N: what, found V; expected R".
    bool check(World& world, std::string& fault);

  private:
    bool check_bike(World& world, std::string& fault);
    Handle<GameObject> bike_;
    long looked_for_bike_at_ = -1000;
};

}  // namespace skv
