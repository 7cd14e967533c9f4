#pragma once
// The race scene's heads-up display, built at the end of the race scene.

namespace skv {

class World;
struct RaceRig;
struct LevelSettings;

// Builds the race HUD under a canvas and stores the canvas in rig.canvas.
void build_ride_hud(World& world, RaceRig& rig, const LevelSettings& level);

}  // namespace skv
