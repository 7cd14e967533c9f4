#pragma once
// Builds the race scene's traffic: its path, and per lane a group tagged "Traffic" holding the
// vehicles that trail their carriers.

namespace skv {

class World;
struct RaceRig;
struct LevelSettings;

void build_traffic(World& world, const RaceRig& rig, const LevelSettings& level);

}  // namespace skv
