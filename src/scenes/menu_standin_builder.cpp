#include "scenes/menu_standin_builder.hpp"

#include <string>

#include "common/canvas.hpp"
#include "common/ui_button.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "menus/main_menu.hpp"
#include "menus/menu_setup.hpp"
#include "progress/operation_names.hpp"
#include "scenes/menu_main_builder.hpp"
#include "scenes/menu_scenes.hpp"
#include "scenes/scene_link.hpp"

namespace skv {

namespace {

UiRect& place(GameObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
    UiRect& r = o.add_component<UiRect>();
    r.anchor_min = r.anchor_max = anchor;
    r.anchored_position = position;
    r.size = size;
    return r;
}

void label(World& world, GameObject& parent, const std::string& name, const std::string& text,
           Vec2 position, Vec2 size, float font) {
    GameObject& o = world.create_object(name, &parent);
    place(o, {0.5f, 0.5f}, position, size);
    UiText& t = o.add_component<UiText>();
    t.text = text;
    t.font_size = font;
    t.bold = true;
}

// The target must carry a SceneLink, because the button is wired to ops::load. The label takes the
// button's full 260 x 72 so that its text is centred on it.
void button(World& world, GameObject& parent, const std::string& name, const std::string& text,
            Vec2 position, Color color, GameObject& target) {
    GameObject& o = world.create_object(name, &parent);
    place(o, {0.5f, 0.5f}, position, {260, 72});
    o.add_component<UiImage>().color = color;
    o.add_component<UiButton>().add_target(target, std::string(ops::load));
    label(world, o, name + "_label", text, {}, {260, 72}, 30);
}

// `scene` is what a button loads; with `back` set, the back key leads there too. The race link
// leaves it unset, so on a panel with both links the back key still means the menu.
GameObject& link(World& world, GameObject& parent, const std::string& name,
                 const std::string& scene, bool back) {
    GameObject& o = world.create_object(name, &parent);
    SceneLink& l = o.add_component<SceneLink>();
    l.scene_name = scene;
    if (back) l.back_scene = scene;
    return o;
}

void standin(World& world, GameObject& canvas, const char* name, const std::string& title,
             bool to_race) {
    // An existing object of this name is left untouched, which also makes a second call harmless.
    if (world.find_any(name)) return;
    GameObject& panel = world.create_object(name, &canvas);
    // The panel begins closed, and stays so until something activates it.
    panel.set_active(false);
    place(panel, {0.5f, 0.5f}, {}, {640, 360});
    panel.add_component<UiImage>().color = {0.05f, 0.07f, 0.11f, 0.92f};
    label(world, panel, std::string(name) + "_title", title, {0, 110}, {600, 70}, 44);
    // The main menu opens again when the menu scene is loaded anew in the first visit.
    GameObject& back = link(world, panel, std::string(name) + "_back", "menu", true);
    // Alone, the Back button is centred. Next to Race it moves to -150, with Race at 150: both are
    // 260 wide, so they run from -280 to -20 and from 20 to 280, inside the panel's 640.
    button(world, panel, std::string(name) + "_back_btn", "Back", {to_race ? -150.0f : 0, -90},
           {0.16f, 0.22f, 0.32f, 1}, back);
    if (!to_race) return;
    GameObject& race = link(world, panel, std::string(name) + "_race", "Level_1", false);
    button(world, panel, std::string(name) + "_race_btn", "Race", {150, -90},
           {0.92f, 0.36f, 0.10f, 1}, race);
}

}  // namespace

void MenuStandinBuilder::build_missing(World& world) {
    // With the three screens present nothing is created, not even the empty canvas.
    if (world.find_any(MenuScenes::kBikeSelection) && world.find_any(MenuScenes::kLevelSelection) &&
        world.find_any(MenuScenes::kPrizeWheel))
        return;
    GameObject& canvas = world.create_object("standin_canvas");
    canvas.add_component<Canvas>();
    UiRect& r = canvas.add_component<UiRect>();
    r.anchor_min = {0, 0};
    r.anchor_max = {1, 1};
    // Both the bike and the level selection get a Race button, which loads "Level_1"; the prize
    // wheel gets only Back.
    standin(world, canvas, MenuScenes::kBikeSelection, "Choose your bike", true);
    standin(world, canvas, MenuScenes::kLevelSelection, "Choose a level", true);
    standin(world, canvas, MenuScenes::kPrizeWheel, "Daily prize wheel", false);
}

void MenuStandinBuilder::bind(World& world, const MenuMain& main) {
    // The main menu and the initializer must point at the same bike screen, so it is looked up
    // once. It is null if no such object exists.
    GameObject* bikes = world.find_any(MenuScenes::kBikeSelection);
    if (main.start) {
        main.start->next_bg = bikes;
        main.start->daily_deals_cat = world.find_any(MenuScenes::kPrizeWheel);
    }
    if (main.initializer) main.initializer->model_selection_bg = bikes;
}

}  // namespace skv
