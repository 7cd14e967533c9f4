#pragma once
// Builds the race scene's traffic: its path, and per lane a group tagged "Traffic" holding the
// vehicles that trail their carriers.

namespace skv {

class World;
struct RaceRig;
struct LevelSettings;

void build_traffic(World& world, const RaceRig& rig, const LevelSettings& level);

// Seconds a vehicle needs to come back from a neighbouring lane, with a margin.
inline constexpr float kTrafficReturnSeconds = 1.6f;

// How many waypoints from `back` on a vehicle of `lane` must head for while it comes back
// to its lane: the stretches it rides in kTrafficReturnSeconds at its lane's speed, at
// least two.
int traffic_return_run(const LevelSettings& level, int lane, int back);

}  // namespace skv
