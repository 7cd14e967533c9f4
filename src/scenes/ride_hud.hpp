#pragma once
// The race scene's heads-up display, built at the end of the race scene.

namespace skv {

class World;
struct RaceRig;
struct LevelSettings;

// Builds the race HUD from the layout content/ui/race_hud.toml, binds the ride's components
// to its elements by name and stores the canvas in rig.canvas.
void build_ride_hud(World& world, RaceRig& rig, const LevelSettings& level);

}  // namespace skv
