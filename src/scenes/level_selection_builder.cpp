/*
 * Puts the level selection screen together from named layout parts and fills it from the world's
 * MenuLevels, which must hold the levels beforehand. build_level_selection stores the parts in the
 * level_selection component, then adds a title and a block of objectives per level. Titles,
 * objectives and preview maps follow the order of MenuLevels::levels, so one index means the same
 * level in each list. The maps are drawn by LevelPreview and stay in MenuLevels, where later calls
 * find them.
 */
#include "scenes/level_selection_builder.hpp"

#include <cmath>
#include <string>

#include "common/audio_source.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "menus/bike_selection.hpp"
#include "menus/level_selection.hpp"
#include "menus/loading_circle.hpp"
#include "menus/preview_fade.hpp"
#include "scenes/level_preview.hpp"
#include "scenes/menu_stage.hpp"

namespace skv {

namespace {

constexpr float kFadeStep = 0.08f;
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1}, kInk{0.96f, 0.97f, 1.0f, 1},
    kDim{0.70f, 0.76f, 0.86f, 1};

// The anchors are fractions of the parent's box, with y growing upwards; the size is left at zero,
// so callers place a text by its anchors alone.
GameObject& text_element(World& w, GameObject& parent, const std::string& name, std::string text,
                         Vec2 anchor_min, Vec2 anchor_max, float size, Color color, bool bold) {
    GameObject& o = w.create_object(name, &parent);
    UiRect& r = o.add_component<UiRect>();
    r.anchor_min = anchor_min;
    r.anchor_max = anchor_max;
    r.size = {0, 0};
    UiText& t = o.add_component<UiText>();
    t.text = std::move(text);
    t.font_size = size;
    t.color = color;
    t.bold = bold;
    return o;
}

// Level N and its name.
GameObject& title_of(World& w, GameObject& parent, const LevelSettings& l, int i) {
    GameObject& t =
        text_element(w, parent, "lev_num_" + std::to_string(i + 1),
                     "Level " + std::to_string(l.number), {0, 0.45f}, {1, 1}, 52, kGold, true);
    // Anchored from -0.9 to 0 in y, so the name hangs below the title's own box while staying its
    // child.
    text_element(w, t, "level_name", l.name, {0, -0.9f}, {1, 0}, 30, kInk, false);
    return t;
}

// The objectives, one line each, from the top down.
GameObject& objectives_of(World& w, GameObject& parent, const LevelSettings& l, int i) {
    GameObject& o = w.create_object("objective_" + std::to_string(i + 1), &parent);
    UiRect& r = o.add_component<UiRect>();
    r.anchor_min = {0, 0};
    r.anchor_max = {1, 1};
    r.size = {0, 0};
    std::vector<std::string> lines = level_objective_lines(l);
    const float n = float(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        // Lines share the height equally: with four, the first spans 0.75 to 1 and the last 0 to
        // 0.25. With no lines the loop doesn't run, so n is never a zero divisor.
        float top = 1 - float(k) / n, bottom = 1 - float(k + 1) / n;
        text_element(w, o, "objective_line_" + std::to_string(k + 1), lines[k], {0, bottom},
                     {1, top}, 26, k < 2 ? kInk : kDim, k < 2);
    }
    return o;
}

const std::vector<TextureRef>& previews(World& w) {
    MenuLevels& m = w.statics<MenuLevels>();
    // The maps are redrawn together when the counts differ; the levels themselves are not
    // compared.
    if (m.previews.size() != m.levels.size()) {
        m.previews.clear();
        for (const auto& l : m.levels) m.previews.push_back(LevelPreview::draw(*l));
    }
    return m.previews;
}

}  // namespace

// The order matters to objectives_of, which makes the first two lines bold and brighter. The track
// length is shown to one decimal, so 3240 becomes "3.2 km".
std::vector<std::string> level_objective_lines(const LevelSettings& l) {
    int vehicles = 0;
    for (int v : l.traffic.vehicles_per_lane) vehicles += v;
    char km[16];
    std::snprintf(km, sizeof km, "%.1f", double(l.track_length) / 1000.0);
    return {
        "Checkpoints: " + std::to_string(l.objectives.checkpoints) + " of " +
            std::to_string(l.spawners.checkpoints.total),
        "Stars: " + std::to_string(l.objectives.stars) + " of " +
            std::to_string(l.spawners.stars.total),
        std::to_string(l.laps) + (l.laps == 1 ? " lap of " : " laps of ") + km + " km",
        "Traffic: " + std::to_string(vehicles) + " vehicles",
    };
}

GameObject& build_level_selection(World& world) {
    UiTree ui = MenuStage::build_screen(world, "level_selection");
    GameObject* root = ui.require("level_selection");
    // If the layout lacks the named part, an empty object under its root takes that place.
    if (!root) root = &world.create_object("level_selection", ui.root());
    root->set_active(false);
    root->add_component<AudioSource>();
    level_screen_fade_inout& fade = root->add_component<level_screen_fade_inout>();
    fade.set_enabled(false);
    fade.change = kFadeStep;
    fade.picture_image = ui.require<UiImage>("preview");
    fade.sp = previews(world);
    level_selection& ls = root->add_component<level_selection>();
    ls.level_selection_cat = ui.require("level_selection_cat");
    ls.loading_cat = ui.require("loading_cat");
    ls.next_level_btn = ui.require("next_level_btn");
    ls.prev_level_btn = ui.require("prev_level_btn");
    ls.lock_panel = ui.require("lock_panel");
    ls.tap_to_continue = ui.require("tap_to_continue");
    const MenuLevels& menu = world.statics<MenuLevels>();
    ls.total_level = int(menu.levels.size());
    GameObject* titles = ui.require("titles");
    GameObject* objectives = ui.require("objectives");
    for (size_t i = 0; i < menu.levels.size(); ++i) {
        const LevelSettings& l = *menu.levels[i];
        // A missing container leaves its list empty, while total_level still counts the levels.
        if (titles) ls.lev_num.push_back(&title_of(world, *titles, l, int(i)));
        if (objectives) ls.objective.push_back(&objectives_of(world, *objectives, l, int(i)));
    }
    if (GameObject* loading = ls.loading_cat.get())
        loading->add_component<LoadingCircle>().circularSilder =
            ui.require<UiImage>("loading_circle");
    // Links the two screens in both directions, but only if the bike selection exists by now.
    if (GameObject* bikes = world.find_any("bike_selection")) {
        ls.prev_bg = bikes;
        if (auto* ms = bikes->get_component<model_selection>()) ms->next_bg = root;
    }
    return *root;
}

}  // namespace skv
