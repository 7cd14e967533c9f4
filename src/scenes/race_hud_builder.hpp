#pragma once
// Builds the race scene's heads-up display from the layout content/ui/race_hud.toml.

#include <memory>

#include "formats/ui_layout.hpp"
#include "scenes/ui_builder.hpp"

namespace skv {

class World;
struct RaceRig;
struct LevelSettings;

// The built HUD: its layout and the objects of its elements, which the subsystems' builders
// bind their components to by name.
struct RaceHud {
    std::shared_ptr<const UiLayout> layout;
    UiTree ui;
};

// Builds the HUD (an empty one, with the problem logged, when its layout cannot be read) and
// stores its canvas in rig.canvas.
RaceHud build_race_hud(World& world, RaceRig& rig, const LevelSettings& level);

}  // namespace skv
