/*
 * Puts together the scenes around the races. The splash is left to its own builder, the menu is
 * joined from several builders, and the garage is made here out of the small helpers below. In the
 * menu the order of calls matters, because later steps look up by name the screens that earlier
 * steps created. In the garage the button works through a SceneLink on a separate object, so that
 * object has to exist before the button is made.
 */
#include "scenes/menu_scenes.hpp"

#include <string>

#include "art/low_poly_models.hpp"
#include "common/camera.hpp"
#include "common/canvas.hpp"
#include "common/light.hpp"
#include "common/mesh_renderer.hpp"
#include "common/ui_button.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "menus/bike_selection.hpp"
#include "menus/main_menu.hpp"
#include "progress/operation_names.hpp"
#include "scenes/ads_builder.hpp"
#include "scenes/bike_selection_builder.hpp"
#include "scenes/level_selection_builder.hpp"
#include "scenes/menu_main_builder.hpp"
#include "scenes/menu_standin_builder.hpp"
#include "scenes/prize_wheel_builder.hpp"
#include "scenes/scene_link.hpp"
#include "scenes/splash_builder.hpp"

namespace skv {

namespace {

constexpr Color kButton{0.90f, 0.35f, 0.10f, 1};

// The anchors sit at opposite corners and the size adds nothing to their span, so the rect covers
// the whole canvas.
GameObject& make_canvas(World& world) {
    GameObject& c = world.create_object("Canvas");
    c.add_component<Canvas>();
    UiRect& r = c.add_component<UiRect>();
    r.anchor_min = {0, 0};
    r.anchor_max = {1, 1};
    r.size = {0, 0};
    return c;
}

// Both anchors are the same point, so `size` is the element's real size and `position` an offset
// from that point. The garage title, for example, takes anchor {0.5, 0.88} and no offset: centred,
// 88% along the vertical axis.
UiRect& place(GameObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
    UiRect& r = o.add_component<UiRect>();
    r.anchor_min = r.anchor_max = anchor;
    r.anchored_position = position;
    r.size = size;
    return r;
}

GameObject& make_text(World& world, GameObject& parent, const std::string& name, std::string text,
                      Vec2 anchor, Vec2 position, Vec2 size, float font_size, bool bold = false) {
    GameObject& o = world.create_object(name, &parent);
    place(o, anchor, position, size);
    UiText& t = o.add_component<UiText>();
    t.text = std::move(text);
    t.font_size = font_size;
    t.bold = bold;
    return o;
}

// Pressing the button runs `operation` on `target`, so the target needs a component that offers
// it, as SceneLink does for ops::load. The label is a child with the button's own 320 x 80 size,
// which keeps the text centred on it.
GameObject& make_button(World& world, GameObject& parent, const std::string& name,
                        std::string label, Vec2 position, GameObject& target,
                        std::string operation) {
    GameObject& o = world.create_object(name, &parent);
    place(o, {0.5f, 0.5f}, position, {320, 80});
    o.add_component<UiImage>().color = kButton;
    o.add_component<UiButton>().add_target(target, std::move(operation));
    make_text(world, o, name + "_label", std::move(label), {0.5f, 0.5f}, {}, {320, 80}, 40, true);
    return o;
}

void make_stage(World& world, Vec3 camera_position, Vec3 camera_euler) {
    GameObject& sun = world.create_object("Directional Light");
    sun.set_euler({45, -30, 0});
    sun.add_component<Light>();
    GameObject& cam = world.create_object("Main Camera");
    cam.set_position(camera_position);
    cam.set_euler(camera_euler);
    cam.add_component<Camera>();
    GameObject& ground = world.create_object("Ground");
    MeshRenderer& g = ground.add_component<MeshRenderer>();
    g.mesh = make_ground(600, 30);
    g.material.main_texture =
        make_checker_texture({0.30f, 0.33f, 0.36f, 1}, {0.26f, 0.29f, 0.32f, 1}, 8);
}

// Position and yaw go on the outer object, so the two inner objects keep their own local
// transforms and the model is built under "heavy" as if unturned.
GameObject& make_show_bike(World& world, Vec3 position, float yaw) {
    GameObject& bike = world.create_object("show_bike");
    bike.set_position(position);
    bike.set_euler({0, yaw, 0});
    GameObject& heavy_parnt = world.create_object("heavy_parnt", &bike);
    GameObject& heavy = world.create_object("heavy", &heavy_parnt);
    LowPolyModels::build_bike_and_rider(world, heavy, {0.80f, 0.10f, 0.12f, 1},
                                        {0.12f, 0.22f, 0.55f, 1});
    return bike;
}

}  // namespace

void MenuScenes::build_splash(World& world) {
    SplashBuilder::build(world);
}

void MenuScenes::build_menu(World& world) {
    // Comes first because the bike selection and the prize wheel are given the main menu's root;
    // that root is null when the menu has no start component.
    MenuMain main = MenuMainBuilder::build(world);
    // The other screens of the menu scene, each by its own builder.
    GameObject* main_root = main.start ? &main.start->game_object() : nullptr;
    build_bike_selection(world, main_root);
    build_level_selection(world);
    build_prize_wheel(world, main_root);
    // Runs after the three real builders, since it fills in only names it cannot find, and before
    // bind, which looks the screens up by those names.
    MenuStandinBuilder::build_missing(world);
    MenuStandinBuilder::bind(world, main);
    build_ads(world);
}

void MenuScenes::build_garage(World& world) {
    // The camera stands 20 back and 6 up, pitched down 10 degrees. Over 20 units its line of sight
    // drops about 3.5, so it passes some 2.5 above the origin, where the bike stands.
    make_stage(world, {0, 6, -20}, {10, 0, 0});
    make_show_bike(world, {0, 0, 0}, 210);
    GameObject& canvas = make_canvas(world);
    make_text(world, canvas, "title", "Garage", {0.5f, 0.88f}, {}, {900, 110}, 80, true);
    GameObject& back = world.create_object("back_link");
    SceneLink& l = back.add_component<SceneLink>();
    // The button's load uses scene_name and the back key uses back_scene, so both are set to lead
    // to the menu.
    l.scene_name = "menu";
    l.back_scene = "menu";
    GameObject& panel = world.create_object("garage_cat", &canvas);
    place(panel, {0.5f, 0.12f}, {}, {360, 110});
    make_button(world, panel, "BackBtn", "Back", {}, back, std::string(ops::load));
    // The test screen's tutorial button reaches the bike selection's helper_btn here; the
    // component stays disabled, so it runs none of the screen's own steps.
    GameObject& helper = world.create_object("garage_helper");
    helper.add_component<model_selection>().set_enabled(false);
    build_ads(world);
    build_ads_test(world);
}

}  // namespace skv
