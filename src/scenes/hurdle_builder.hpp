#pragma once
// Wires the fixed features of a race scene: the six hurdle sites with their ambulances and
// cones, the stunt ramp, the waving waypoint and the delayed track feature.

namespace skv {

class World;
struct RaceRig;
struct LevelSettings;
struct HurdleSettings;

// Builds after the traffic: the hurdle sites name the traffic path's waypoints.
void build_hurdles(World& world, RaceRig& rig, const LevelSettings& level);

// The places the scene uses: the level's own, or ones chosen along the track where the
// level names none (sites clear of the traffic's lane changes, ramp and wave points on
// straights).
HurdleSettings hurdle_places(const LevelSettings& level);

}  // namespace skv
