#pragma once
// Builds the menu scene's level selection screen: its layout, one title, objectives and
// preview map per level, the loading panel and the `level_selection` that runs it.

#include <memory>
#include <vector>

#include "common/mesh_data.hpp"
#include "formats/level_settings.hpp"

namespace skv {

class GameObject;
class World;

// The levels the menu offers (set when the scenes are registered) and their preview maps,
// drawn once per world.
struct MenuLevels {
    std::vector<std::shared_ptr<const LevelSettings>> levels;
    std::vector<TextureRef> previews;
};

// The objective lines shown for a level.
std::vector<std::string> level_objective_lines(const LevelSettings& level);

// Builds the screen (inactive) at the scene's root and returns its root object,
// "level_selection"; the bike selection is linked by its name, whichever is built first.
GameObject& build_level_selection(World& world);

}  // namespace skv
