/*
 * Assembles the main menu scene: a lit stage, the screen from the "menu_main" layout, music, and
 * two bikes that ride across the view. MenuMainBuilder::build runs the steps and ties the pieces
 * to one menu_start component on Start_bg, so the build ends early if the layout or Start_bg is
 * missing. The helpers before it generate the backdrop, the animation clips and the paint textures
 * in code. The returned MenuMain points at the menu_start and menu_initializer components, which
 * live on objects in the world.
 */
#include "scenes/menu_main_builder.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "art/low_poly_models.hpp"
#include "art/road_texture.hpp"
#include "common/animation.hpp"
#include "common/audio_source.hpp"
#include "common/camera.hpp"
#include "common/light.hpp"
#include "common/mesh_renderer.hpp"
#include "common/ui_image.hpp"
#include "common/world.hpp"
#include "formats/links_file.hpp"
#include "formats/ui_screens.hpp"
#include "menus/crossing_bike.hpp"
#include "menus/game_links.hpp"
#include "menus/keep_awake.hpp"
#include "menus/main_menu.hpp"
#include "menus/menu_setup.hpp"
#include "menus/wheel_icon.hpp"
#include "scenes/ui_builder.hpp"

namespace skv {

namespace {

void make_stage(World& world) {
    GameObject& sun = world.create_object("Directional Light");
    sun.set_euler({45, -30, 0});
    sun.add_component<Light>();
    GameObject& cam = world.create_object("Main Camera");
    cam.set_position({0, 9, -30});
    cam.set_euler({-6, 0, 0});
    cam.add_component<Camera>();
    GameObject& ground = world.create_object("Ground");
    MeshRenderer& g = ground.add_component<MeshRenderer>();
    g.mesh = make_ground(600, 30);
    g.material.main_texture =
        make_checker_texture({0.24f, 0.42f, 0.26f, 1}, {0.21f, 0.38f, 0.23f, 1}, 8);
    GameObject& road = world.create_object("menu_road");
    // Raised by 0.02 so the road doesn't lie in the ground's own plane, where the two surfaces
    // would flicker through each other. Its z of 34 falls between the bikes' lanes at 28 and 38.
    road.set_position({0, 0.02f, 34});
    MeshRenderer& r = road.add_component<MeshRenderer>();
    r.mesh = make_box({400, 0.02f, 26});
    r.material.main_texture = make_road_texture();
}

// The main menu's picture: a sky at the top fading out, the middle clear for the riding bikes,
// a dark foot under the buttons.
TextureRef make_backdrop() {
    auto t = std::make_shared<TextureData>();
    t->name = "menu_backdrop";
    t->width = 4;
    t->height = 64;
    t->rgba.resize(size_t(t->width * t->height * 4));
    for (int y = 0; y < t->height; ++y) {
        float v = float(y) / float(t->height - 1);  // 0 at the top
        float r = 0.35f + 0.45f * v, g = 0.55f + 0.30f * v, b = 0.95f;
        // Opacity falls from 0.9 in the top row to 0 at v = 0.32. Row 20 still has a trace of sky,
        // and rows 21 to 49 are fully clear.
        float a = std::clamp(1.0f - v / 0.32f, 0.0f, 1.0f) * 0.9f;
        // The foot's opacity climbs from 0 at v = 0.78 to 0.75 at v = 0.90 and stays there: row 50
        // is the first to show, and rows 57 to 63 have an alpha byte of 191.
        if (v > 0.78f) {
            r = g = b = 0.06f;
            a = std::clamp((v - 0.78f) / 0.12f, 0.0f, 1.0f) * 0.75f;
        }
        for (int x = 0; x < t->width; ++x) {
            uint8_t* p = &t->rgba[size_t((y * t->width + x) * 4)];
            // The image's colour (0.5 grey) halves what is drawn, so the picture is twice as
            // bright.
            p[0] = uint8_t(std::min(1.0f, r * 2 * 0.5f) * 255);
            p[1] = uint8_t(std::min(1.0f, g * 2 * 0.5f) * 255);
            p[2] = uint8_t(std::min(1.0f, b * 2 * 0.5f) * 255);
            p[3] = uint8_t(a * 255);
        }
    }
    return t;
}

// Moves the child "ride" along x, so the bike object above it keeps its lane in z. The yaw has to
// suit the direction: 90 faces +x and 270 faces -x. The length is set before the keys because the
// last key reads it.
ClipRef ride_clip(const char* name, float from_x, float to_x, float yaw) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = MenuMainBuilder::kRideSeconds;
    c->wrap = WrapMode::once;
    AnimationTrack pos;
    pos.path = "ride";
    pos.property = TrackProperty::position;
    pos.keys = {{0, {from_x, 0, 0, 0}}, {c->length, {to_x, 0, 0, 0}}};
    AnimationTrack turn;
    turn.path = "ride";
    turn.property = TrackProperty::rotation;
    // A single step key is enough, as the yaw stays the same for the whole ride.
    turn.keys = {{0, {0, yaw, 0, 0}, KeyEase::step}};
    c->tracks = {pos, turn};
    return c;
}

// Slides the panel up by 700, from y -720 to -20, in 0.3 seconds. The track names no path, unlike
// the ride clips, as the Animation is put on settings_box itself.
ClipRef settings_clip() {
    auto c = std::make_shared<AnimationClip>();
    c->name = "settings_pallet";
    c->length = 0.3f;
    c->wrap = WrapMode::once;
    AnimationTrack slide;
    slide.property = TrackProperty::ui_position;
    slide.keys = {{0, {0, -720, 0, 0}, KeyEase::smooth}, {c->length, {0, -20, 0, 0}}};
    c->tracks = {slide};
    return c;
}

// Appends ten bike and ten rider textures, paired by index. Bikes at even indices are plain, and
// those at odd ones mix their paint with a dark checker.
void textures(std::vector<TextureRef>& bikes, std::vector<TextureRef>& riders) {
    const Color paint[10] = {
        {0.80f, 0.10f, 0.12f, 1}, {0.98f, 0.80f, 0.08f, 1}, {0.10f, 0.62f, 0.28f, 1},
        {0.15f, 0.35f, 0.90f, 1}, {0.45f, 0.12f, 0.62f, 1}, {0.95f, 0.45f, 0.08f, 1},
        {0.10f, 0.10f, 0.12f, 1}, {0.90f, 0.90f, 0.92f, 1}, {0.05f, 0.55f, 0.60f, 1},
        {0.60f, 0.08f, 0.30f, 1},
    };
    for (int i = 0; i < 10; ++i) {
        bikes.push_back(i % 2 ? make_checker_texture(paint[i], {0.1f, 0.1f, 0.1f, 1}, 2 + i)
                              : make_solid_texture(paint[i]));
        // Shifted by three, so a bike and the rider of the same index never get the same paint
        // entry. The index wraps: rider 8 takes paint 1.
        riders.push_back(make_solid_texture(paint[(i + 3) % 10]));
    }
}

GameObject* bind(const UiTree& ui, const char* name) {
    return ui.object(name);
}

}  // namespace

MenuMain MenuMainBuilder::build(World& world) {
    make_stage(world);
    MenuMain out;
    std::string error;
    UiScreens& screens = world.statics<UiScreens>();
    std::shared_ptr<const UiLayout> layout = screens.get("menu_main", error);
    // The stage already stands by now, but the caller gets a default MenuMain, just as when
    // Start_bg is missing below.
    if (!layout) {
        world.log().error(error + "; the menu has no main menu");
        return out;
    }
    UiTree ui = UiBuilder::build(world, *layout);
    GameObject* start_bg = ui.require("Start_bg");
    if (!start_bg) return out;
    if (auto* image = start_bg->get_component<UiImage>()) image->sprite = make_backdrop();

    // Keeps its default values if the file can't be loaded, and the build goes on.
    Links links;
    LinksLoad l = LinksFile::load(screens.content_dir + "/links.toml");
    if (l.ok())
        links = l.links;
    else
        world.log().error(l.error + "; the menu's links open nothing");

    start_bg->add_component<AudioSource>();  // the buttons' clicks
    menu_start& m = start_bg->add_component<menu_start>();
    out.start = &m;
    m.Start_bg = start_bg;
    m.Start_cat = ui.require("Start_cat");
    m.SettingPanel = ui.require("SettingPanel");
    m.settings_panel = ui.require("settings_box");
    m.PlayBtn = ui.require("PlayBtn");
    m.ShareGrp = ui.require("ShareGrp");
    m.prev_bg = ui.require("prev_bg");
    m.prev_cat = ui.require("prev_cat");
    m.music_on = ui.require("music_on");
    m.music_off = ui.require("music_off");
    m.sound_on = ui.require("sound_on");
    m.sound_off = ui.require("sound_off");
    m.store_page = links.store_page;
    m.developer_page = links.developer_page;
    m.social_page = links.social_page;
    // The wheel button's ring turns while spins are left.
    if (GameObject* btn = bind(ui, "daily_deal_btn"))
        btn->add_component<is_daily_deal_present>().wheel = bind(ui, "daily_deal_ring");
    if (GameObject* box = bind(ui, "settings_box"))
        box->add_component<Animation>().add_clip(settings_clip());

    // An object of its own keeps the looping music apart from the AudioSource on Start_bg.
    GameObject& music = world.create_object("menu_music");
    AudioSource& track = music.add_component<AudioSource>();
    track.clip = "menu_music";
    track.loop = true;
    track.volume = 0.6f;
    m.music_obj = &music;

    std::vector<TextureRef> bike_textures, rider_textures;
    textures(bike_textures, rider_textures);
    // Each bike is a chain of three objects: the outer one holds the components and the lane,
    // "ride" is what the clips move, and "heavy" carries the model.
    for (int i = 0; i < 2; ++i) {
        GameObject& bike = world.create_object("menu_bike_" + std::to_string(i + 1));
        bike.set_position({0, 0, 28.0f + 10.0f * float(i)});
        GameObject& ride = world.create_object("ride", &bike);
        // Further out than the 110 where the clips begin and end, so the model waits off to the
        // side until a clip places it.
        ride.set_local_position({-200, 0, 0});
        GameObject& heavy = world.create_object("heavy", &ride);
        LowPolyModels::build_bike_and_rider(world, heavy, {0.8f, 0.1f, 0.12f, 1},
                                            {0.12f, 0.22f, 0.55f, 1});
        auto& rider = bike.add_component<set_texture_of_bike_and_deactive_when_anim_complete>();
        rider.player_is_heavy = i == 1;
        // These parts are found by name, so the model has to be built first.
        rider.bike = heavy.find("bike_crb");
        rider.biker = heavy.find("biker-v3");
        rider.bike_texture = bike_textures;
        rider.biker_texture = rider_textures;
        // kFirstRides needs an entry for each bike made by this loop.
        rider.invoke_time = kFirstRides[i];
        // Must match the names of the two clips added to anim below.
        rider.anim_names = {"ride_right", "ride_left"};
        rider.Start_bg = start_bg;
        Animation& anim = bike.add_component<Animation>();
        anim.add_clip(ride_clip("ride_right", -110, 110, 90));
        anim.add_clip(ride_clip("ride_left", 110, -110, 270));
        AudioSource& engine = bike.add_component<AudioSource>();
        engine.clip = "engine";
        engine.loop = true;
        engine.volume = 0.35f;
        // The bike starts inactive, with its components already in place; menu_start reaches it
        // through the bikes list.
        bike.set_active(false);
        m.bikes.push_back(&bike);
    }

    GameObject& others = world.create_object("CPLinksManager");
    others.add_component<CPLinksManager>().links = links.other_titles;

    GameObject& init = world.create_object("menu_initializer");
    menu_initializer& mi = init.add_component<menu_initializer>();
    mi.start_bg = start_bg;
    init.add_component<Prevent_sleep>();
    out.initializer = &mi;
    return out;
}

}  // namespace skv
