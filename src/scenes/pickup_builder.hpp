#pragma once
// Wires the race scene's pickup spawners: their templates, settings and HUD labels.

namespace skv {

class World;
struct RaceRig;
struct LevelSettings;

// Builds the spawner objects ("create_check_point", "Stars", ...) after the ride's HUD.
void build_pickups(World& world, RaceRig& rig, const LevelSettings& level);

}  // namespace skv
