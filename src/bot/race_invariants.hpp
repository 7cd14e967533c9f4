#pragma once
// Checks after a frame that a race stays within what the game allows: fuel, health, charges,
// the lane, finite transforms, the time scale and the saved values.

#include <string>

#include "common/handle.hpp"
#include "ride/lane_spacing.hpp"

namespace skv {

class GameObject;
class World;

class RaceInvariants {
  public:
    static constexpr float kFuelMax = 1.1f;
    // Game seconds of the longest frame (a boost doubles the 1/60 s step), and more fuel per
    // game second than any bike and lap burns: the last frame of a tank stays above
    // -kFuelBurnMax * kLongestFrame.
    static constexpr float kLongestFrame = 2.0f / 60;
    static constexpr float kFuelBurnMax = 0.05f;
    // The outer lane, and one frame of the fastest slide past it (the slide ends on the first
    // frame at or past its lane: bike 5's 65 units per second, boosted to 2x).
    static constexpr float kLaneMax = kLaneSpacing + 65.0f * 2 / 60;

    // False with the first fault found, as "frame N: what, found V; expected R".
    bool check(World& world, std::string& fault);

  private:
    bool check_bike(World& world, std::string& fault);
    Handle<GameObject> bike_;
    long looked_for_bike_at_ = -1000;
};

}  // namespace skv
