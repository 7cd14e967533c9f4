/*
 * Turns the content folder into a sorted list of levels and registers the menu scenes followed by
 * one scene per level. Both load_levels overloads go through read_levels, which either fills the
 * list and returns true or leaves it empty and returns false with a message. The names in
 * register_scenes and scene_names are written out separately, so a change to one needs the same
 * change, in the same order, in the other. Levels are held by shared pointer, so the menu's list
 * and the scene builders refer to the same settings.
 */
#include "scenes/scene_catalog.hpp"

#include <algorithm>
#include <filesystem>

#include "common/world.hpp"
#include "formats/content_files.hpp"
#include "formats/level_file.hpp"
#include "formats/links_file.hpp"
#include "formats/ui_screens.hpp"
#include "scenes/level_selection_builder.hpp"
#include "scenes/menu_scenes.hpp"
#include "scenes/race_scene_builder.hpp"

namespace skv {

bool SceneCatalog::load_levels(const std::string& content_dir, LevelList& out, std::string& error) {
    return read_levels(content_dir, out, nullptr, error);
}

bool SceneCatalog::load_levels(const std::string& content_dir, LevelList& out,
                               std::shared_ptr<const ContentFiles>& files, std::string& error) {
    return read_levels(content_dir, out, &files, error);
}

// A null `shared` asks only for the check of the screens; otherwise the files that were read are
// handed back through it.
bool SceneCatalog::read_levels(const std::string& content_dir, LevelList& out,
                               std::shared_ptr<const ContentFiles>* shared, std::string& error) {
    namespace fs = std::filesystem;
    out.clear();
    fs::path dir = fs::path(content_dir) / "levels";
    std::error_code ec;
    std::vector<std::pair<int, std::string>> files;
    // With an error_code, a missing or unreadable folder ends the loop instead of throwing, and
    // the test after the loop tells that from a normal end.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        int n = LevelFile::number_in_name(name);
        if (n > 0) files.emplace_back(n, it->path().string());
    }
    if (ec) {
        error = dir.string() + ": cannot read the folder: " + ec.message();
        return false;
    }
    if (files.empty()) {
        error = dir.string() + ": no level files (level_1.toml, level_2.toml, ...)";
        return false;
    }
    // Pairs sort by number first, so level 10 comes after 9 and not after 1, and two files with
    // the same number end up side by side for the check below.
    std::sort(files.begin(), files.end());
    for (size_t i = 1; i < files.size(); ++i)
        if (files[i].first == files[i - 1].first) {
            error = files[i].second + ": level " + std::to_string(files[i].first) + " is also " +
                    files[i - 1].second;
            return false;
        }
    for (const auto& [n, path] : files) {
        LevelLoad r = LevelFile::load(path);
        if (!r.ok()) {
            error = r.error;
            out.clear();
            return false;
        }
        out.push_back(r.level);
    }
    // The screens are read when their scenes are built (or kept from here); a bad one is
    // refused here, at start.
    if (shared) {
        *shared = ContentFiles::read(content_dir, error);
        if (!*shared) {
            out.clear();
            return false;
        }
    } else if (!UiScreens::check_all(content_dir, error)) {
        out.clear();
        return false;
    }
    if (LinksLoad links = LinksFile::load(content_dir + "/links.toml"); !links.ok()) {
        error = links.error;
        out.clear();
        return false;
    }
    return true;
}

void SceneCatalog::register_scenes(World& world, const LevelList& levels) {
    SceneRegistry& s = world.scenes();
    world.statics<MenuLevels>().levels = levels;
    s.add("bef_menu", [](World& w) { MenuScenes::build_splash(w); });
    s.add("menu", [](World& w) { MenuScenes::build_menu(w); });
    s.add("garage", [](World& w) { MenuScenes::build_garage(w); });
    // The lambda copies the shared pointer, so a scene can still be built after `levels` is gone.
    for (const auto& level : levels)
        s.add(level_scene_name(level->number),
              [level](World& w) { RaceSceneBuilder::build(w, level); });
}

std::vector<std::string> SceneCatalog::scene_names(const LevelList& levels) {
    std::vector<std::string> names = {"bef_menu", "menu", "garage"};
    for (const auto& level : levels) names.push_back(level_scene_name(level->number));
    return names;
}

std::shared_ptr<const LevelSettings> SceneCatalog::find_level(const LevelList& levels, int number) {
    for (const auto& l : levels)
        if (l->number == number) return l;
    return nullptr;
}

}  // namespace skv

namespace skv {

std::string SceneCatalog::level_numbers(const LevelList& levels) {
    std::string s;
    for (const auto& l : levels) s += (s.empty() ? "" : ", ") + std::to_string(l->number);
    return s;
}

}  // namespace skv
