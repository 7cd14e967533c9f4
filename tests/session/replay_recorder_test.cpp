// Recording a headless run and playing it back: the same summary and the same event stream,
// byte for byte, through the replay file.

#include "session/replay_recorder.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/memory_store.hpp"
#include "common/world.hpp"
#include "formats/input_script.hpp"
#include "formats/replay_file.hpp"
#include "progress/saved_keys.hpp"
#include "session/race_simulation.hpp"
#include "session/replay_player.hpp"
#include "session/replay_store.hpp"

namespace skv {
namespace {

const LevelList& levels() {
    static const LevelList l = [] {
        LevelList out;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, out, error)) << error;
        return out;
    }();
    return l;
}

std::string read_all(std::FILE* f) {
    std::rewind(f);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    return out;
}

struct RunResult {
    std::string summary;  // without wall time
    std::string events;
};

SimulationSummary finish(World& world, const SimulationOptions& o, std::FILE* events,
                         RunResult& run) {
    SimulationSummary s;
    std::string error;
    EXPECT_TRUE(RaceSimulation::run_in(world, levels(), o, s, error)) << error;
    s.wall_seconds = 0;
    run.summary = s.to_json();
    run.events = read_all(events);
    std::fclose(events);
    return s;
}

// Records a scripted run on a store holding `saved`; returns the replay's text.
std::string record(SimulationOptions o, const InputScript& script, MemoryStore& saved,
                   RunResult& run) {
    ReplayStore store(saved);
    ReplayRecorder recorder;
    o.input = &script;
    o.store = &store;
    o.events = std::tmpfile();
    recorder.set_up(o);
    World world(o.seed);
    recorder.start(world, ReplayRecorder::header_of(o, "0123456789abcdef"));
    finish(world, o, o.events, run);
    recorder.stop(world);
    return ReplayFile::write(recorder.finish(store.found(), run.summary));
}

RunResult play(const std::string& text, std::vector<std::string>* problems = nullptr) {
    Replay replay;
    std::string error;
    EXPECT_TRUE(ReplayFile::parse(text, "run.replay", "0123456789abcdef", replay, error)) << error;
    ReplayPlayer player(replay);
    MemoryStore store;
    SimulationOptions o;
    player.set_up(o, store);
    o.events = std::tmpfile();
    World world(o.seed);
    player.start(world);
    RunResult run;
    finish(world, o, o.events, run);
    if (problems) *problems = player.problems();
    EXPECT_TRUE(player.done(world));
    return run;
}

InputScript script(const char* text) {
    InputScript s;
    std::string error;
    EXPECT_TRUE(InputScript::parse(text, "script", s, error)) << error;
    return s;
}

TEST(ReplayRecorder, AScriptedRaceReplaysToTheSameSummaryAndEvents) {
    // Swipes, a tap, a pause through its button and back, the device's back key, a press
    // that finds no button: everything a script can do.
    const InputScript input = script(R"(
        40 swipe right
        200 press PauseButton
        260 press resume_button
        300 swipe up
        420 touch_down 100 100
        423 touch_move 160 100
        423 touch_move 190 100
        425 touch_up
        600 swipe down
        700 press no_such_button
        900 swipe right
        3300 back
    )");
    struct Case {
        const char* name;
        int level;
        uint64_t seed;
        bool intro;
        bool returning;  // a returning player's store: no tutorial pages
    };
    const Case cases[] = {
        {"first race of a fresh store", 1, 3, true, false},
        {"returning player, level 2", 2, 11, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore saved;
        if (c.returning) {
            saved.set_int(keys::play_help, 1);
            saved.set_int(keys::play_help_boost_motion, 1);
            saved.set_int(keys::play_help_slow_motion, 1);
            saved.set_int(keys::Score, 1234);
            saved.set_int(keys::Revive_chance, 2);
        }
        SimulationOptions o;
        o.level = c.level;
        o.seed = c.seed;
        o.intro = c.intro;
        o.seconds = 60;  // the ride starts after the help panel and the countdown
        RunResult recorded;
        const std::string text = record(o, input, saved, recorded);
        EXPECT_NE(recorded.events.find("\"type\":\"pickup\""), std::string::npos);
        // The replay starts from the saved values the run found, not from what it left.
        EXPECT_NE(text.find(c.returning ? "int \"Score\" 1234\n" : "store 0\n"), std::string::npos)
            << text;
        EXPECT_NE(text.find(" p "), std::string::npos) << "the pause button's click";
        std::vector<std::string> problems;
        RunResult replayed = play(text, &problems);
        EXPECT_EQ(replayed.summary, recorded.summary);
        EXPECT_EQ(replayed.events, recorded.events);
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

TEST(ReplayRecorder, ThePauseButtonsAndTheirInputAreWhatMakeTheRun) {
    // Without its recorded clicks, the replay goes another way: they are the run's input.
    MemoryStore saved;
    SimulationOptions o;
    o.level = 1;
    o.seconds = 10;
    o.intro = false;
    RunResult recorded;
    std::string text = record(o, script("100 press PauseButton\n"), saved, recorded);
    const size_t at = text.find("f 100 p ");
    ASSERT_NE(at, std::string::npos) << text;
    Replay replay;
    std::string error;
    ASSERT_TRUE(ReplayFile::parse(text, "run.replay", "", replay, error)) << error;
    replay.inputs.clear();
    RunResult without = play(ReplayFile::write(replay));
    EXPECT_NE(without.summary, recorded.summary);
    // A click on a button that is not there is named.
    replay.inputs = {{50, ReplayInput::Kind::press, {}, 100000, "PauseButton"},
                     {60, ReplayInput::Kind::lane, {}, -1, "left"}};
    std::vector<std::string> problems;
    play(ReplayFile::write(replay), &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "frame 50: no button 'PauseButton' to click");
}

TEST(ReplayRecorder, PointerEventsAreTakenOnceEvenWhenTheQueueOverflows) {
    World world;
    ReplayRecorder recorder;
    recorder.start(world, Replay{});
    InputState& in = world.input();
    in.pointer_down({1, 2});
    in.pointer_move({3, 4});
    recorder.capture(world, RaceSimulation::kStep);
    world.step(RaceSimulation::kStep);  // takes the press, leaves the move queued
    recorder.after_step();
    for (int i = 0; i < 300; ++i) in.pointer_move({float(i), 0});  // more than the queue holds
    in.pointer_up();
    in.press_back();
    in.set_screen_size({800, 600});
    recorder.capture(world, RaceSimulation::kStep);
    world.step(RaceSimulation::kStep);
    recorder.after_step();
    recorder.capture(world, 0.5);  // nothing new
    Replay r = recorder.finish({}, "{}");
    ASSERT_EQ(r.steps.size(), 2u);
    EXPECT_EQ(r.steps[0].count, 2);
    EXPECT_EQ(r.steps[1].seconds, 0.5);
    long frame2 = 0;
    for (const ReplayInput& e : r.inputs) frame2 += e.frame == 2;
    // Frame 1: the press and the move; frame 2: the newest of the full queue (the rest
    // pushed out the queued move as they would on replay), the back key, the screen.
    EXPECT_EQ(r.inputs.size() - size_t(frame2), 2u);
    EXPECT_EQ(frame2, 256 + 2);
    EXPECT_EQ(r.inputs.back().kind, ReplayInput::Kind::screen);
    EXPECT_EQ(r.frames(), 3);
}

}  // namespace
}  // namespace skv
