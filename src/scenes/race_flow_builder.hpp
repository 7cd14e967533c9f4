#pragma once
// Wires the race flow into a race scene: the race controller on "Canvas handler" with its
// panels (content/ui/race_controller.toml) and the run's result popups
// (content/ui/race_popups.toml).

namespace skv {

class World;
struct RaceRig;
struct RaceHud;

void build_race_flow(World& world, const RaceRig& rig, RaceHud& hud);

}  // namespace skv
