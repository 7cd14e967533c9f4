// Skarvello: plays the game, or checks level files and runs races headless.

#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/balance_command.hpp"
#include "app/command_line.hpp"
#include "app/replay_check.hpp"
#include "app/run_context.hpp"
#include "app/simulation.hpp"
#include "app/window_app.hpp"
#include "common/headless_device.hpp"
#include "common/world.hpp"
#include "formats/level_file.hpp"
#include "formats/model_file.hpp"
#include "formats/replay_file.hpp"
#include "platform/data_dir.hpp"
#include "platform/desktop_device.hpp"
#include "platform/notice_overlay.hpp"
#include "platform/sqlite_store.hpp"
#include "scenes/game_host.hpp"
#include "scenes/scene_catalog.hpp"
#include "session/race_simulation.hpp"
#include "session/replay_player.hpp"
#include "session/replay_store.hpp"

namespace {

// The problem goes to stderr with exit code 1. On success the code is that of finishing the
// output, so an "ok" line that could not be written does not have to pass as success.
int validate(const std::string& file) {
    skv::LevelLoad r = skv::LevelFile::load(file);
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        return 1;
    }
    std::printf("ok: %s\n", file.c_str());
    return skv::Simulation::finish_output(stdout, stderr);
}

using Clock = skv::Simulation::Clock;

// Sets up a run in a fixed order: levels and replay file, saved values, world and scenes, then
// recorder or player, and last the first scene and the window. Later steps lean on earlier ones,
// so moving one can change what a recording holds. Recorded and replayed runs also print a summary
// at the end.
int play(const skv::CommandLine& cmd, Clock::time_point process_start) {
    if (!skv::WindowApp::display_available()) {
        // A screenshot, a recording or a replay asked for the window itself, so these fail instead
        // of falling back to a demo race that would not give what was asked.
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
        return skv::Simulation::demo(cmd, stdout, stderr, process_start);
    }

    skv::LevelList levels;
    std::string error;
    int level = 0;
    // The level list comes back through the references; a code other than 0 is the exit code.
    if (int code = skv::Simulation::levels_for(cmd, levels, level, stderr)) return code;
    std::string dir = skv::resolve_data_dir(cmd.data_dir, &error);
    if (dir.empty()) {
        std::fprintf(stderr, "skarvello: %s\n", error.c_str());
        return 1;
    }
    // Replays: the content they were made with, and the run shown.
    const bool recording = !cmd.record.empty(), replaying = !cmd.replay.empty();
    skv::RunContext run(stderr);
    // A reference into the run, because the replay is loaded further down; a copy made here would
    // stay empty.
    const skv::Replay& replay = run.replay();
    std::string content;
    if (recording || replaying) {
        // The fingerprint takes in the content folder and the level file given. A recording stores
        // it in its header, a replay hands it to the loader; an empty one means that it could not
        // be made.
        content = skv::ReplayFile::content_fingerprint(skv::CommandLine::content_dir(),
                                                       cmd.level_file, error);
        if (content.empty() ||
            (replaying &&
             !skv::ReplayFile::load(cmd.replay, content, skv::SceneCatalog::scene_names(levels),
                                    run.replay(), error))) {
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
    if (replaying)
        skv::ReplayPlayer::fill(run.use_values(), replay.store);
    else
        run.open_saved(dir);
    // Has to follow the opening of the saved values and come before the world is made. The values
    // found are written into the replay when the run ends.
    if (recording) run.record_values();
    // Kept until the first step, since showing a notice needs the world and the overlay.
    std::vector<std::string> opening = run.take_opening();

    // A new seed for each game; a replay must take the recorded one to repeat the same run.
    const uint64_t seed = replaying ? replay.seed : uint64_t(std::random_device{}());
    skv::World& world = run.make_world(seed);
    world.log().set_echo(stderr);
    // The window draws the models of the content's files (read once, here); headless runs
    // keep the built shapes and read none.
    std::vector<std::string> model_warnings;
    world.statics<skv::ModelShelf>().models =
        skv::ModelFile::load_all(skv::CommandLine::content_dir(), model_warnings);
    // Warnings about model files go to the world's log, which is echoed to stderr, and the game
    // starts all the same.
    for (const std::string& w : model_warnings) world.log().warning(w);
    skv::SceneCatalog::register_scenes(world, levels);
    // A replay's level goes before its scene, as a recorded race holds both: a run started with
    // --level 3 stores level 3 and that level's scene name. Without a replay the level comes
    // first, then --scene, then "bef_menu".
    std::string first =
        replaying   ? (replay.level ? skv::SceneCatalog::level_scene_name(level) : replay.scene)
        : level > 0 ? skv::SceneCatalog::level_scene_name(level)
        : cmd.scene.empty() ? std::string("bef_menu")
                            : cmd.scene;
    // Checked before anything is recorded or loaded. An unknown name counts as a bad argument,
    // hence exit code 2.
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
    skv::RaceSimulation::Tally tally;
    if (recording || replaying) {
        // The date is set on both paths: a recording without --now took the system's above, a
        // replay has that of its file. The cast does nothing when the world has another kind of
        // device.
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
        // The intro is skipped above only for replays made without it, so a run recorded in the
        // window always has it.
        header.intro = true;
        header.now = *date;
        run.start_recording(std::move(header));
    }
    if (replaying) run.player().start(world);
    // The house ad network and the local analytics log.
    run.make_ads(cmd, dir);
    // The tally, the recorder or player and the ads are in place by now, so what the first scene
    // does while loading already runs with them.
    world.load_scene_now(first);

    skv::WindowConfig config;
    config.fullscreen = cmd.fullscreen;
    config.fit_display = cmd.screenshot.empty();
    config.data_dir = dir;
    config.vsync = cmd.vsync;
    config.render_scale = cmd.render_scale;
    config.screenshot_path = cmd.screenshot;
    config.screenshot_frames = cmd.screenshot.empty() ? 0 : cmd.frames;
    if (recording) config.recorder = &run.recorder();
    if (replaying) config.player = &run.player();
    // The store's notices (a damaged file moved aside, saving failed or works again) are shown
    // on screen while the game runs on.
    // The device's notices (and its gamepad rumble) are the window's own.
    run.use_desktop_device(date);
    // A replay opens no saved file, so the step hook tests this pointer before using it.
    skv::SqliteStore* saved = run.saved();
    // The hook holds references to locals of this function, which works because the window's run
    // ends before they do. The opening notices are shown in the first step and then cleared, so
    // they appear once.
    config.after_step = [saved, &overlay = run.overlay(), &opening, &tally](skv::World& w) {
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
    run.finish();
    // An ordinary game ends here; the summary below is for recordings and replays.
    if (!recording && !replaying) return code;

    // The summary the run ended with, as simulate prints it.
    skv::SimulationOptions o;
    o.level = level;
    o.seed = seed;
    skv::SimulationSummary summary;
    skv::RaceSimulation::summarize(world, o, tally, summary);
    summary.wall_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    summary.process_seconds = skv::Simulation::seconds_since(process_start);
    // The summary is stored with the recorded steps, as what a later replay is compared with. When
    // saving fails the code becomes 1, but the summary is still printed.
    if (recording && !skv::Simulation::save_replay(
                         cmd.record,
                         run.recorder().finish(run.recorded()->found(),
                                               skv::ReplayCheck::recorded_summary(summary)),
                         error)) {
        std::fprintf(stderr, "skarvello: %s\n", error.c_str());
        code = 1;
    }
    std::printf("%s\n", skv::Simulation::summary_line(summary, saved).c_str());
    if (replaying) {
        // Closing the window early is not a failure: it is reported with the steps played, and the
        // exit code stays. Only a replay that reached its end is compared with the recording.
        if (!run.player().done(world))
            std::fprintf(stderr, "skarvello: %s: left after %ld of the %ld recorded steps\n",
                         cmd.replay.c_str(), world.clock().frame_count(), replay.frames());
        else if (!skv::ReplayCheck::report(cmd.replay, replay, summary, run.player(), stderr))
            code = 1;
    }
    int out = skv::Simulation::finish_output(stdout, stderr);
    // An earlier failure goes first; trouble with the output decides the exit code only when the
    // rest went well.
    return code ? code : out;
}

}  // namespace

// Parses the arguments and hands over to the chosen command, whose return value becomes the exit
// code. Play leaves the switch and is started below it.
int run(int argc, char** argv, Clock::time_point process_start) {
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
            return skv::Simulation::simulate(cmd, stdout, stderr, process_start);
        case skv::CommandLine::Mode::balance:
            return skv::BalanceCommand::run(cmd.balance_args, stdout, stderr);
        case skv::CommandLine::Mode::play:
            break;
    }
    return play(cmd, process_start);
}

int main(int argc, char** argv) {
    // The first thing the process does: process_seconds counts from here.
    const Clock::time_point process_start = Clock::now();
    // Exceptions that no command handled end here as a message and exit code 1; without this the
    // process would be aborted.
    try {
        return run(argc, argv, process_start);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skarvello: %s\n", e.what());
        return 1;
    }
}
