#pragma once
// The race scene now loaded in a world, kept with the world's per-run values so that tools
// (the simulation, its trace) find the rig again after a restart or a scene change.

#include <memory>

#include "common/game_object.hpp"
#include "formats/level_settings.hpp"
#include "scenes/race_rig.hpp"

namespace skv {

struct ActiveRace {
    RaceRig rig;
    Handle<GameObject> guard;  // the carrier: empty once its scene is unloaded
    std::shared_ptr<const LevelSettings> level;

    // The rig, or null when no race scene is loaded.
    const RaceRig* live() const { return guard ? &rig : nullptr; }
};

}  // namespace skv
