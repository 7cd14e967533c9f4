#pragma once
// Builds the ride of a race scene: the player's rig on the waypoint path, the speed and lean
// controller, lanes, boost and slow motion, the camera rig, fuel and laps, bound to the HUD.

namespace skv {

class World;
struct RaceRig;
struct RaceHud;
struct LevelSettings;

// Builds the rig along rig.path and rig.lap_line, binds the ride's components to the HUD's
// elements by name and stores the rig's objects in `rig`.
void build_ride(World& world, RaceRig& rig, RaceHud& hud, const LevelSettings& level);

// The model (0 to 4) of the bike the player chose; 0 in a world without models, which reads
// no saved value for it.
int chosen_bike_model(World& world);

}  // namespace skv
