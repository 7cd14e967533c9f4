#pragma once
// The game's scenes in their registered order: "bef_menu", "menu", "garage", then the race
// scenes "Level_1" ... "Level_N", one per level file found in the content's levels folder.

#include <memory>
#include <string>
#include <vector>

#include "formats/level_settings.hpp"

namespace skv {

class ContentFiles;
class World;

using LevelList = std::vector<std::shared_ptr<const LevelSettings>>;

class SceneCatalog {
  public:
    // Reads content_dir/levels/level_N.toml for every N found, in order of N, and checks the
    // UI layouts of content_dir/ui. On a bad file (or no level at all) returns false with the
    // message in `error`.
    static bool load_levels(const std::string& content_dir, LevelList& out, std::string& error);
    // The same, keeping what the check of the UI layouts read, with the clip files, for the
    // worlds of the run to share (UiScreens::preread).
    static bool load_levels(const std::string& content_dir, LevelList& out,
                            std::shared_ptr<const ContentFiles>& files, std::string& error);
    // Registers every scene of the game in the world.
    static void register_scenes(World& world, const LevelList& levels);
    // The names register_scenes gives, in its order (a replay's scene is one of them).
    static std::vector<std::string> scene_names(const LevelList& levels);
    static std::string level_scene_name(int number) { return "Level_" + std::to_string(number); }
    // The numbers of the levels, "1, 2, 3".
    static std::string level_numbers(const LevelList& levels);
    // The level of a number, or null.
    static std::shared_ptr<const LevelSettings> find_level(const LevelList& levels, int number);

  private:
    static bool read_levels(const std::string& content_dir, LevelList& out,
                            std::shared_ptr<const ContentFiles>* shared, std::string& error);
};

}  // namespace skv
