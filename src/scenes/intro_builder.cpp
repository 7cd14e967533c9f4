/*
 * Assembles the two halves of a race scene, the intro and the game play, and hands both to one
 * switch object. build_intro gathers the roots that earlier builders left into the game-play
 * group, adds the countdown and screen effects to it, then builds the intro's rider, camera, clips
 * and screen as a separate group. The fade, the intro animation and the skip component all get the
 * same switch. Race objects found through the rig are read while building, so they must exist by
 * then. A missing clip file or layout is logged and the build goes on without it.
 */
#include "scenes/intro_builder.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "art/low_poly_models.hpp"
#include "common/animation.hpp"
#include "common/camera.hpp"
#include "common/mesh_renderer.hpp"
#include "common/ui_image.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "formats/animation_clip_file.hpp"
#include "formats/content_files.hpp"
#include "formats/level_settings.hpp"
#include "formats/ui_screens.hpp"
#include "race_flow/alpha_pulse.hpp"
#include "race_flow/boost_look.hpp"
#include "race_flow/fade_from_black.hpp"
#include "race_flow/fade_to_black.hpp"
#include "race_flow/intro_sequence.hpp"
#include "race_flow/intro_skip.hpp"
#include "race_flow/intro_switch.hpp"
#include "race_flow/panel_tint.hpp"
#include "race_flow/pulse_countdown.hpp"
#include "race_flow/race_start.hpp"
#include "race_flow/timed_countdown.hpp"
#include "ride/bike_dresser.hpp"
#include "scenes/game_host.hpp"
#include "scenes/race_rig.hpp"
#include "scenes/race_scene_builder.hpp"
#include "scenes/ride_builder.hpp"
#include "scenes/ui_builder.hpp"

namespace skv {

namespace {

constexpr std::string_view kSwitchName = "intro_and_play";
constexpr float kFadeOutRate = 1.6f;  // the black after the intro clears in 0.6 s

// Clip files read once per world.
struct IntroClips {
    // The error is kept with the clips, so a file that failed is not read again but still reports
    // its problem to each caller.
    struct File {
        std::string name;
        std::vector<ClipRef> clips;
        std::string error;
    };
    std::vector<File> files;

    // The result points into the files vector, and a later call that adds a file may move its
    // elements. Use it before calling get again, as clips_on does.
    const File& get(World& w, const std::string& name) {
        for (const File& f : files)
            if (f.name == name) return f;
        std::string dir = w.statics<UiScreens>().content_dir;
        std::string path = (std::filesystem::path(dir) / "clips" / name).string();
        ClipFileLoad load = ContentFiles::clip_file(w, path);
        files.push_back({name, std::move(load.clips), std::move(load.error)});
        return files.back();
    }
};

Animation& clips_on(World& w, GameObject& o, const std::string& file, std::string_view what) {
    Animation& a = o.add_component<Animation>();
    const IntroClips::File& f = w.statics<IntroClips>().get(w, file);
    // The component is returned even after an error, with whatever clips were loaded, so callers
    // need no failure path.
    if (!f.error.empty()) w.log().error(f.error + "; " + std::string(what) + " is not played");
    for (const ClipRef& c : f.clips) a.add_clip(c);
    return a;
}

// A layout, or an empty one (with the problem logged) so that the race still runs.
std::shared_ptr<const UiLayout> layout(World& w, std::string_view name, std::string_view loss) {
    std::string error;
    std::shared_ptr<const UiLayout> l = w.statics<UiScreens>().get(name, error);
    if (l) return l;
    w.log().error(error + "; " + std::string(loss));
    // The empty layout carries the wanted name as its path, so it can still be told apart from
    // others.
    auto empty = std::make_shared<UiLayout>();
    empty->path = std::string(name);
    return empty;
}

void set_text(UiTree& ui, std::string_view name, std::string text) {
    if (auto* t = ui.require<UiText>(name)) t->text = std::move(text);
}

// The intro's rider: the race's model, dressed as the chosen bike (fuel use left alone).
GameObject& intro_rider(World& w, GameObject& intro, const RaceRig& rig) {
    GameObject& rider = w.create_object("intro_rider", &intro);
    GameObject& heavy_parnt = w.create_object("heavy_parnt", &rider);
    GameObject& heavy = w.create_object("heavy", &heavy_parnt);
    // The build takes the chosen bike's model, and the two colours are replaced with white below
    // on the parts that are found.
    LowPolyModels::build_bike_and_rider(w, heavy, {0.80f, 0.10f, 0.12f, 1},
                                        {0.12f, 0.22f, 0.55f, 1}, chosen_bike_model(w));
    // The textures decide the colours of the bike's and the rider's main meshes.
    for (const char* part : {"bike_crb", "biker-v3"})
        if (GameObject* o = heavy.find(part))
            if (auto* r = o->get_component<MeshRenderer>()) r->material.color = {1, 1, 1, 1};
    Handle_child_Behavior& dress = rider.add_component<Handle_child_Behavior>();
    GameHost::enlist(w, dress);
    dress.heavy = &rider;
    dress.at_intro = true;
    // The textures come from the race bike's own dresser, so intro and race show the same ones.
    // Without a bike parent or that component the dresser keeps its defaults.
    const GameObject* bp = rig.bike_parent.get();
    if (const auto* race = bp ? bp->get_component<Handle_child_Behavior>() : nullptr) {
        dress.bike_texture = race->bike_texture;
        dress.biker_texture = race->biker_texture;
    }
    return rider;
}

// The intro's camera, seeing the world as the race's camera does.
void intro_camera(World& w, GameObject& rider, const RaceRig& rig, GameObject*& cam_follow) {
    // The camera hangs under cam_follow, which hangs under the rider. Moving cam_follow therefore
    // carries the camera along with its local offset of 8 up and 26 back.
    GameObject& follow = w.create_object("cam_follow", &rider);
    GameObject& cam = w.create_object("intro_camera", &follow);
    cam.set_local_position({0, 8, -26});
    cam.set_local_euler({10, 0, 0});
    Camera& c = cam.add_component<Camera>();
    const GameObject* race_cam = rig.camera.get();
    // These values are copied once. A later change to the race camera does not reach the intro's
    // camera.
    if (const Camera* rc = race_cam ? race_cam->get_component<Camera>() : nullptr) {
        c.field_of_view = rc->field_of_view;
        c.near_clip = rc->near_clip;
        c.far_clip = rc->far_clip;
        c.sky_top = rc->sky_top;
        c.sky_horizon = rc->sky_horizon;
        c.fog_color = rc->fog_color;
        c.fog_start = rc->fog_start;
        c.fog_end = rc->fog_end;
    }
    cam_follow = &follow;
}

// 3, 2, 1 and the start panel, the race's one "GO!".
std::vector<Handle<GameObject>> countdown_images(UiTree& ui, GameObject* go) {
    // The order is the order of the countdown. An image that is not found is left out rather than
    // kept as an empty entry, so the list may hold fewer than four.
    std::vector<Handle<GameObject>> images;
    for (const char* n : {"count_3", "count_2", "count_1"})
        if (GameObject* o = ui.require(n)) images.emplace_back(o);
    if (go) images.emplace_back(go);
    return images;
}

// The countdown, the black that clears as the race begins and the boost's look.
void build_game_play_screen(World& w, GameObject& game_play, const RaceRig& rig,
                            const LevelSettings& level) {
    std::shared_ptr<const UiLayout> l =
        layout(w, "race_countdown", "the race begins without its countdown");
    UiTree ui = UiBuilder::build(w, *l, &game_play);
    // Without a root there is nothing to attach to, and the countdown, the clearing black and the
    // boost look are all left out.
    if (!ui.root()) return;
    // The race start opens the countdown after its help panel and lets the bike go at its
    // last image.
    GameObject* follow = rig.cam_follow.get();
    random_anim_at_start* start = follow ? follow->get_component<random_anim_at_start>() : nullptr;
    std::vector<Handle<GameObject>> images =
        countdown_images(ui, start ? start->Start_cat.get() : nullptr);
    // The row is hidden only when a race start exists to take it over; otherwise nothing here
    // would hand it to anyone who opens it.
    if (GameObject* row = ui.require("countdown"); row && start) {
        row->set_active(false);
        start->countdown = row;
    }
    // The level picks one of two drivers for the same images: the heartbeat object, switched on
    // here, or the countdown row itself.
    if (level.intro.countdown == IntroSettings::Countdown::heartbeat) {
        if (GameObject* beat = ui.require("heartbeat")) {
            beat->set_active(true);
            play_bth_heartbeat& h = beat->add_component<play_bth_heartbeat>();
            h.change = level.intro.pulse_rate;
            h.at_intro_seen = true;
            h.three_two_one = images;
        }
    } else if (GameObject* row = ui.require("countdown")) {
        row->add_component<lev_2_canvas>().three_two_one = images;
    }
    if (GameObject* black = ui.require("fade_from_black"))
        black->add_component<fadout>().change = kFadeOutRate;

    boost_look& look = ui.root()->add_component<boost_look>();
    const GameObject* cam = rig.camera.get();
    look.camera = cam ? cam->get_component<Camera>() : nullptr;
    look.streaks = ui.require("speed_streaks");
}

// Glowing bands along both road edges at the lap line, throbbing.
void throbbing_edges(World& w, GameObject& lap_line) {
    // The bands sit 1.2 units inside half the road's width; side mirrors the same distance to the
    // left and right of the lap line's origin.
    float x = RaceSceneBuilder::kRoadWidth * 0.5f - 1.2f;
    for (float side : {-1.0f, 1.0f}) {
        GameObject& band = LowPolyModels::add_mesh(
            w, &lap_line, "lap_edge_glow", LowPolyModels::unit_box(), {1.0f, 0.62f, 0.1f, 1},
            {side * x, 0.12f, 0}, {}, {1.6f, 0.1f, 16});
        MeshRenderer* r = band.get_component<MeshRenderer>();
        // Unlit keeps the glow's colour independent of the scene's light, and a glow should throw
        // no shadow. The renderer is used untested, so add_mesh must have given the band one.
        r->material.unlit = true;
        r->cast_shadow = false;
        band.add_component<heartbeat_petrolground_edges>().change = 0.02f;
    }
}

}  // namespace

void build_intro_switch(World& world) {
    world.create_object(std::string(kSwitchName)).add_component<handle_intro_and_play>();
}

void build_intro(World& world, RaceRig& rig, const LevelSettings& level,
                 size_t first_game_play_object) {
    GameObject* sw = world.find_any(kSwitchName);
    // Normally build_intro_switch ran before the other builders. This fallback makes the switch
    // now, which is why the loop below must also leave sw out.
    if (!sw) build_intro_switch(world), sw = world.find_any(kSwitchName);
    handle_intro_and_play& switcher = *sw->get_component<handle_intro_and_play>();

    // The game-play group: the roots the race's builders made after the track.
    GameObject& game_play = world.create_object("game_play");
    std::vector<GameObject*> roots;
    const auto& objects = world.objects();
    for (size_t i = first_game_play_object; i < objects.size(); ++i) {
        GameObject* o = objects[i].get();
        // game_play was created after the starting index, so without its own test it would become
        // its own child. Objects that have a parent come along with their root, and emptied slots
        // are skipped.
        if (o && o != &game_play && o != sw && !o->parent() && !o->persistent()) roots.push_back(o);
    }
    for (GameObject* o : roots) o->set_parent(&game_play, true);

    // The tint of a boost and a slow motion on the HUD's full-screen panel.
    if (GameObject* canvas = rig.canvas.get())
        if (GameObject* panel = canvas->find("speed_up_down_panel"))
            panel->add_component<panel_color>();
    build_game_play_screen(world, game_play, rig, level);
    if (GameObject* line = rig.lap_line.get()) throbbing_edges(world, *line);

    // The intro group stands at the start of the track, facing along it.
    GameObject& intro = world.create_object("intro");
    if (!level.waypoints.empty()) {
        intro.set_position(level.waypoints.front().position);
        intro.set_euler({0, level.waypoints.front().heading, 0});
    }
    GameObject& rider = intro_rider(world, intro, rig);
    GameObject* cam_follow = nullptr;
    intro_camera(world, rider, rig, cam_follow);
    // The clips go on the same object that anim_obj names below, so the intro animation finds them
    // there.
    clips_on(world, intro, level.intro.clips, "the intro");

    std::shared_ptr<const UiLayout> l = layout(world, "race_intro", "the intro has no screen");
    UiTree ui = UiBuilder::build(world, *l, &intro);
    set_text(ui, "intro_level", "LEVEL " + std::to_string(level.number));
    set_text(ui, "intro_title", level.name);
    if (GameObject* fade = ui.require("fade")) {
        fadin& f = fade->add_component<fadin>();
        f.change = level.intro.fade_rate;
        f.intro_level_switch_obj = sw;
    }

    player_intro_anim& anim = intro.add_component<player_intro_anim>();
    anim.anim_obj = &intro;
    anim.cam_follow = cam_follow;
    anim.intro_gameplay_switcher_obj = sw;
    anim.level_1_intro = level.intro.sequence == IntroSettings::Sequence::scripted;
    intro.add_component<intro_skip>().intro_gameplay_switcher_obj = sw;

    // The switch gets its groups last, once both are complete.
    switcher.track = world.find_any("Road");
    switcher.intro = &intro;
    switcher.game_play = &game_play;
}

}  // namespace skv
