// Skarvello: plays the game, or checks level files and runs races headless.

#include <cstdio>
#include <exception>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/ad_provider.hpp"
#include "common/world.hpp"
#include "platform/analytics_log.hpp"
#include "platform/command_line.hpp"
#include "platform/data_dir.hpp"
#include "platform/desktop_device.hpp"
#include "platform/house_ad_provider.hpp"
#include "platform/notice_overlay.hpp"
#include "platform/simulation.hpp"
#include "platform/sqlite_store.hpp"
#include "platform/window_app.hpp"
#include "scenes/level_file.hpp"
#include "scenes/scene_catalog.hpp"

namespace {

// Loads one level file and turns the result into an exit code: 1 with the loader's message on
// stderr, otherwise whatever finish_output returns for the two streams.
int validate(const std::string& file) {
    skv::LevelLoad r = skv::LevelFile::load(file);
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        return 1;
    }
    std::printf("ok: %s\n", file.c_str());
    return skv::Simulation::finish_output(stdout, stderr);
}

// Runs the windowed game and returns the process exit code. The locals are destroyed in reverse
// order, so the store, declared before the world, outlives it, while the ad provider, overlay and
// device go before it and have to be detached first.
int play(const skv::CommandLine& cmd) {
    if (!skv::WindowApp::display_available()) {
        // A screenshot needs a window, so without a display it fails instead of falling back to
        // the demo race.
        if (!cmd.screenshot.empty()) {
            std::fprintf(stderr, "skarvello: no display found; cannot take a screenshot\n");
            return 1;
        }
        std::fprintf(stderr,
                     "skarvello: no display found; running the headless demo race instead\n");
        return skv::Simulation::demo(cmd, stdout, stderr);
    }

    skv::LevelList levels;
    std::string error;
    int level = 0;
    // A nonzero code is an exit code to pass on; levels and level are used only after zero.
    if (int code = skv::Simulation::levels_for(cmd, levels, level, stderr)) return code;
    std::string dir = skv::resolve_data_dir(cmd.data_dir, &error);
    if (dir.empty()) {
        std::fprintf(stderr, "skarvello: %s\n", error.c_str());
        return 1;
    }
    skv::SqliteStore store(dir + "/" + std::string(skv::SqliteStore::file_name));
    // These notices come before there is a window, so they go to stderr now and are kept for the
    // overlay to show after the first step.
    std::vector<std::string> opening = store.take_notices();
    for (const std::string& n : opening) std::fprintf(stderr, "skarvello: %s\n", n.c_str());

    skv::World world(std::random_device{}());
    world.log().set_echo(stderr);
    world.set_store(&store);
    skv::SceneCatalog::register_scenes(world, levels);
    // A level number wins over a named scene, and with neither the game starts at bef_menu. With
    // level 3 and a scene name both given, the level 3 scene is loaded.
    std::string first = level > 0           ? skv::SceneCatalog::level_scene_name(level)
                        : cmd.scene.empty() ? std::string("bef_menu")
                                            : cmd.scene;
    // Scenes have to be registered before this lookup. An unknown name ends with 2, the same code
    // run() gives for a command line it cannot parse.
    if (world.scenes().index_of(first) < 0) {
        std::fprintf(stderr,
                     "skarvello: there is no scene '%s'\nTry 'skarvello --help' for more.\n",
                     first.c_str());
        return 2;
    }
    // The house ad network and the local analytics log.
    std::unique_ptr<skv::HouseAdProvider> ads = skv::Simulation::make_ads(cmd, dir, stderr);
    skv::AnalyticsLog analytics(dir, skv::AnalyticsLog::new_run_id());
    ads->set_analytics(&analytics);
    world.statics<skv::AdServices>().provider = ads.get();
    // The first scene loads after the store and the ad provider are in place, so its set-up can
    // already use them.
    world.load_scene_now(first);

    skv::WindowConfig config;
    config.fullscreen = cmd.fullscreen;
    config.fit_display = cmd.screenshot.empty();
    config.data_dir = dir;
    config.vsync = cmd.vsync;
    config.render_scale = cmd.render_scale;
    config.screenshot_path = cmd.screenshot;
    config.screenshot_frames = cmd.screenshot.empty() ? 0 : cmd.frames;
    // The store's notices (a damaged file moved aside, saving failed or works again) are shown
    // on screen while the game runs on.
    // The device's notices (and its gamepad rumble) are the window's own.
    skv::NoticeOverlay overlay;
    skv::DesktopDevice device(world, overlay);
    device.set_local_date(cmd.now);
    world.set_device(&device);
    // The lambda holds references to locals of this function, which stay alive for the whole of
    // app.run().
    config.after_step = [&store, &overlay, &opening](skv::World& w) {
        for (const std::string& n : opening) overlay.show(w, n);
        // Emptying the list makes the opening notices show once rather than after every step.
        opening.clear();
        for (const std::string& n : store.take_notices()) w.device().notice(n);
        overlay.update(w);
    };
    skv::WindowApp app;
    int code = app.run(world, config);
    world.set_device(nullptr);  // the window's device goes before the world
    // The provider is destroyed before the world, so the world's pointer to it is cleared here.
    world.statics<skv::AdServices>().provider = nullptr;
    // The flush comes before the last look at the notices, so a message it raises still gets out;
    // with the window loop over, stderr is the place left for it.
    store.flush();
    for (const std::string& n : store.take_notices())
        std::fprintf(stderr, "skarvello: %s\n", n.c_str());
    return code;
}

}  // namespace

// Parses the command line and hands over to the chosen mode. A parse failure returns 2; play
// leaves the switch and is started below it.
int run(int argc, char** argv) {
    skv::CommandLine cmd;
    std::string error;
    if (!skv::CommandLine::parse(argc, argv, cmd, error)) {
        std::fprintf(stderr, "skarvello: %s\nTry 'skarvello --help' for more.\n", error.c_str());
        return 2;
    }
    switch (cmd.mode) {
        case skv::CommandLine::Mode::help:
            std::fputs(skv::CommandLine::help().c_str(), stdout);
            return skv::Simulation::finish_output(stdout, stderr);
        case skv::CommandLine::Mode::validate:
            return validate(cmd.file);
        case skv::CommandLine::Mode::simulate:
            return skv::Simulation::simulate(cmd, stdout, stderr);
        case skv::CommandLine::Mode::play:
            break;
    }
    return play(cmd);
}

int main(int argc, char** argv) {
    // An exception derived from std::exception becomes a message and exit code 1 instead of
    // terminating the process.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skarvello: %s\n", e.what());
        return 1;
    }
}
