#pragma once
// Builds the course of a race scene: the light, the ground, the road and its kerbs, the
// scenery, the waypoint path and the lap line.

namespace skv {

class World;
struct RaceRig;
struct LevelSettings;

// Builds the course into the world and stores the path and the lap line in the rig.
void build_course(World& world, RaceRig& rig, const LevelSettings& level);

}  // namespace skv
