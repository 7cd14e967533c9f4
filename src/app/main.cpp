// Skarvello: plays the game, or checks level files and runs races headless.

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/balance_command.hpp"
#include "app/command_line.hpp"
#include "app/replay_check.hpp"
#include "app/simulation.hpp"
#include "app/window_app.hpp"
#include "common/ad_provider.hpp"
#include "common/headless_device.hpp"
#include "common/memory_store.hpp"
#include "common/world.hpp"
#include "formats/level_file.hpp"
#include "formats/replay_file.hpp"
#include "platform/analytics_log.hpp"
#include "platform/data_dir.hpp"
#include "platform/desktop_device.hpp"
#include "platform/notice_overlay.hpp"
#include "platform/sqlite_store.hpp"
#include "scenes/game_host.hpp"
#include "scenes/house_ad_provider.hpp"
#include "scenes/scene_catalog.hpp"
#include "session/race_simulation.hpp"
#include "session/replay_player.hpp"
#include "session/replay_recorder.hpp"
#include "session/replay_store.hpp"

namespace {

int validate(const std::string& file) {
    skv::LevelLoad r = skv::LevelFile::load(file);
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        return 1;
    }
    std::printf("ok: %s\n", file.c_str());
    return skv::Simulation::finish_output(stdout, stderr);
}

int play(const skv::CommandLine& cmd) {
    if (!skv::WindowApp::display_available()) {
        if (!cmd.screenshot.empty()) {
            std::fprintf(stderr, "skarvello: no display found; cannot take a screenshot\n");
            return 1;
        }
        if (!cmd.record.empty() || !cmd.replay.empty()) {
            std::fprintf(stderr,
                         "skarvello: no display found; 'skarvello simulate --record FILE' and "
                         "'skarvello simulate --replay FILE' run headless\n");
            return 1;
        }
        std::fprintf(stderr,
                     "skarvello: no display found; running the headless demo race instead\n");
        return skv::Simulation::demo(cmd, stdout, stderr);
    }

    skv::LevelList levels;
    std::string error;
    int level = 0;
    if (int code = skv::Simulation::levels_for(cmd, levels, level, stderr)) return code;
    std::string dir = skv::resolve_data_dir(cmd.data_dir, &error);
    if (dir.empty()) {
        std::fprintf(stderr, "skarvello: %s\n", error.c_str());
        return 1;
    }
    // Replays: the content they were made with, and the run shown.
    const bool recording = !cmd.record.empty(), replaying = !cmd.replay.empty();
    std::string content;
    skv::Replay replay;
    if (recording || replaying) {
        content = skv::ReplayFile::content_fingerprint(skv::CommandLine::content_dir(),
                                                       cmd.level_file, error);
        if (content.empty() ||
            (replaying && !skv::ReplayFile::load(cmd.replay, content, replay, error))) {
            std::fprintf(stderr, "skarvello: %s\n", error.c_str());
            return 1;
        }
        if (replaying) level = replay.level;
        // The window steps at 1/60 s; a replay of other steps repeats only headless.
        for (const skv::ReplayStep& st : replay.steps)
            if (st.seconds != skv::WindowApp::kStep) {
                std::fprintf(stderr,
                             "skarvello: %s: the run has steps of %g s; the window repeats "
                             "only steps of 1/60 s (try 'skarvello simulate --replay')\n",
                             cmd.replay.c_str(), st.seconds);
                return 1;
            }
    }
    // A replay starts from the saved values it recorded and saves nothing.
    std::unique_ptr<skv::SqliteStore> saved;
    skv::MemoryStore replay_values;
    std::vector<std::string> opening;
    if (replaying) {
        skv::ReplayPlayer::fill(replay_values, replay.store);
    } else {
        saved = std::make_unique<skv::SqliteStore>(dir + "/" +
                                                   std::string(skv::SqliteStore::file_name));
        opening = saved->take_notices();
        for (const std::string& n : opening) std::fprintf(stderr, "skarvello: %s\n", n.c_str());
    }
    skv::ReplayStore recorded_values(saved ? static_cast<skv::SavedStore&>(*saved)
                                           : static_cast<skv::SavedStore&>(replay_values));
    skv::SavedStore& store = replaying   ? static_cast<skv::SavedStore&>(replay_values)
                             : recording ? static_cast<skv::SavedStore&>(recorded_values)
                                         : static_cast<skv::SavedStore&>(*saved);

    const uint64_t seed = replaying ? replay.seed : uint64_t(std::random_device{}());
    skv::World world(seed);
    world.log().set_echo(stderr);
    world.set_store(&store);
    skv::SceneCatalog::register_scenes(world, levels);
    std::string first =
        replaying   ? (replay.level ? skv::SceneCatalog::level_scene_name(level) : replay.scene)
        : level > 0 ? skv::SceneCatalog::level_scene_name(level)
        : cmd.scene.empty() ? std::string("bef_menu")
                            : cmd.scene;
    if (world.scenes().index_of(first) < 0) {
        std::fprintf(stderr,
                     "skarvello: there is no scene '%s'\nTry 'skarvello --help' for more.\n",
                     first.c_str());
        return 2;
    }
    // A recorded run sees one date throughout, the one it starts with, as a replay does.
    std::optional<skv::LocalDate> date = cmd.now;
    if (replaying) date = replay.now;
    if (recording && !date) date = skv::DesktopDevice::system_date();
    skv::ReplayRecorder recorder;
    skv::ReplayPlayer player(replay);
    skv::RaceSimulation::Tally tally;
    if (recording || replaying) {
        if (auto* own = dynamic_cast<skv::HeadlessDevice*>(&world.device())) own->date = *date;
        if (replaying && !replay.intro) skv::GameHost(world).skip_intro();
        tally.begin(world);
    }
    if (recording) {
        skv::Replay header;
        header.content = content;
        header.level = level;
        header.scene = first;
        header.seed = seed;
        header.intro = true;
        header.now = *date;
        recorder.start(world, header);
    }
    if (replaying) player.start(world);
    // The house ad network and the local analytics log.
    std::unique_ptr<skv::HouseAdProvider> ads = skv::Simulation::make_ads(cmd, dir, stderr);
    skv::AnalyticsLog analytics(dir, skv::AnalyticsLog::new_run_id());
    ads->set_analytics(&analytics);
    world.statics<skv::AdServices>().provider = ads.get();
    world.load_scene_now(first);

    skv::WindowConfig config;
    config.fullscreen = cmd.fullscreen;
    config.fit_display = cmd.screenshot.empty();
    config.data_dir = dir;
    config.vsync = cmd.vsync;
    config.render_scale = cmd.render_scale;
    config.screenshot_path = cmd.screenshot;
    config.screenshot_frames = cmd.screenshot.empty() ? 0 : cmd.frames;
    if (recording) config.recorder = &recorder;
    if (replaying) config.player = &player;
    // The store's notices (a damaged file moved aside, saving failed or works again) are shown
    // on screen while the game runs on.
    // The device's notices (and its gamepad rumble) are the window's own.
    skv::NoticeOverlay overlay;
    skv::DesktopDevice device(world, overlay);
    device.set_local_date(date);
    world.set_device(&device);
    config.after_step = [&saved, &overlay, &opening, &tally](skv::World& w) {
        for (const std::string& n : opening) overlay.show(w, n);
        opening.clear();
        if (saved)
            for (const std::string& n : saved->take_notices()) w.device().notice(n);
        overlay.update(w);
        tally.after_step(w);
    };
    const auto started = std::chrono::steady_clock::now();
    skv::WindowApp app;
    int code = app.run(world, config);
    world.set_device(nullptr);  // the window's device goes before the world
    world.statics<skv::AdServices>().provider = nullptr;  // and the ad network too
    if (recording) recorder.stop(world);
    if (saved) {
        saved->flush();
        for (const std::string& n : saved->take_notices())
            std::fprintf(stderr, "skarvello: %s\n", n.c_str());
    }
    if (!recording && !replaying) return code;

    // The summary the run ended with, as simulate prints it.
    skv::SimulationOptions o;
    o.level = level;
    o.seed = seed;
    skv::SimulationSummary summary;
    skv::RaceSimulation::summarize(world, o, tally, summary);
    summary.wall_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (recording &&
        !skv::ReplayFile::save(
            cmd.record,
            recorder.finish(recorded_values.found(), skv::ReplayCheck::recorded_summary(summary)),
            error)) {
        std::fprintf(stderr, "skarvello: %s\n", error.c_str());
        code = 1;
    }
    std::printf("%s\n", skv::Simulation::summary_line(summary, saved.get()).c_str());
    if (replaying) {
        if (!player.done(world))
            std::fprintf(stderr, "skarvello: %s: left after %ld of the %ld recorded steps\n",
                         cmd.replay.c_str(), world.clock().frame_count(), replay.frames());
        else if (!skv::ReplayCheck::report(cmd.replay, replay, summary, player, stderr))
            code = 1;
    }
    int out = skv::Simulation::finish_output(stdout, stderr);
    return code ? code : out;
}

}  // namespace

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
        case skv::CommandLine::Mode::balance:
            return skv::BalanceCommand::run(cmd.balance_args, stdout, stderr);
        case skv::CommandLine::Mode::play:
            break;
    }
    return play(cmd);
}

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skarvello: %s\n", e.what());
        return 1;
    }
}
