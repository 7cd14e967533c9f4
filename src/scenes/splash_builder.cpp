/*
 * Puts a scene together that then runs on its own once the world steps. The stage comes first,
 * then the texts from the "splash" layout, then components whose times are taken from
 * SplashBuilder's constants, so the typing and its sound both start from kTypingAt. Without the
 * layout or its description the typing is left out, while the timer and the sounds are still set
 * up.
 */
#include "scenes/splash_builder.hpp"

#include <string>

#include "art/low_poly_models.hpp"
#include "common/audio_source.hpp"
#include "common/camera.hpp"
#include "common/light.hpp"
#include "common/mesh_renderer.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "formats/ui_screens.hpp"
#include "menus/keep_awake.hpp"
#include "menus/load_menu.hpp"
#include "menus/splash_sounds.hpp"
#include "menus/timed_typing.hpp"
#include "scenes/ui_builder.hpp"

namespace skv {

namespace {

void make_stage(World& world) {
    GameObject& sun = world.create_object("Directional Light");
    sun.set_euler({45, -30, 0});
    sun.add_component<Light>();
    GameObject& cam = world.create_object("Main Camera");
    cam.set_position({0, 10, -28});
    cam.set_euler({-8, 0, 0});
    cam.add_component<Camera>();
    GameObject& ground = world.create_object("Ground");
    MeshRenderer& g = ground.add_component<MeshRenderer>();
    g.mesh = make_ground(600, 30);
    g.material.main_texture =
        make_checker_texture({0.30f, 0.33f, 0.36f, 1}, {0.26f, 0.29f, 0.32f, 1}, 8);
    GameObject& bike = world.create_object("show_bike");
    bike.set_euler({0, 150, 0});
    // The model hangs under the innermost of three nested objects, so the turn of 150 on show_bike
    // carries bike and rider along.
    GameObject& heavy_parnt = world.create_object("heavy_parnt", &bike);
    GameObject& heavy = world.create_object("heavy", &heavy_parnt);
    LowPolyModels::build_bike_and_rider(world, heavy, {0.80f, 0.10f, 0.12f, 1},
                                        {0.12f, 0.22f, 0.55f, 1});
}

}  // namespace

void SplashBuilder::build(World& world) {
    make_stage(world);
    std::string error;
    std::shared_ptr<const UiLayout> layout = world.statics<UiScreens>().get("splash", error);
    UiText* description = nullptr;
    if (layout) {
        UiTree ui = UiBuilder::build(world, *layout);
        description = ui.require<UiText>("description");
    } else {
        world.log().error(error + "; the splash shows without its texts");
    }

    GameObject& flow = world.create_object("load_menu");
    // Set up whatever became of the layout, so a splash without texts still has its timer.
    flow.add_component<load_menu>().timer = kSeconds;
    flow.add_component<Prevent_sleep>();

    if (description) {
        auto& typed = description->game_object().add_component<DescriptionTextType>();
        typed.allMessages = {kMessage};
        typed.currentMsg = 0;
        typed.AllTextRefugee = Handle<UiText>(description);
        typed.letterPause = 0.035f;
        typed.start_After = kTypingAt;
    }

    GameObject& sounds = world.create_object("splash_sounds");
    sounds.add_component<AudioSource>();
    auto& p = sounds.add_component<play_sounds>();
    // The two lists pair up by position, title at 0.2 and shine at 3.5, so an entry added to one
    // needs its partner in the other.
    p.invoke_timers = {kTitleAt, kLogoAt, kTypingAt, kShineAt};
    p.clips_to_play = {"title", "studio_logo", "typing", "shine"};
}

}  // namespace skv
