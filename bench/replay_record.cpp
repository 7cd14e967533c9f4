// What recording and replaying cost: a 180 s race of level 1 with a lane change every few
// seconds run plain, recorded (every step's input taken, the store's values noted) and
// replayed from the recording; and the heap allocations of a recorded steady-state step.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "alloc_counter.hpp"
#include "common/memory_store.hpp"
#include "common/world.hpp"
#include "formats/input_script.hpp"
#include "formats/replay_file.hpp"
#include "progress/saved_keys.hpp"
#include "scenes/scene_catalog.hpp"
#include "session/race_simulation.hpp"
#include "session/replay_player.hpp"
#include "session/replay_recorder.hpp"
#include "session/replay_store.hpp"

namespace {

using namespace skv;

// Times whole races in three modes and, separately, single steps with and without capture. The
// race case first records one run outside the timed loop and parses it back, so the replay mode
// has a race to repeat and an unreadable recording skips the case. A full recording follows a
// fixed order: set_up on the options, start on the new world, the run, stop, then finish with the
// values the ReplayStore found. Both cases draw on one level list, loaded once per process.
constexpr double kSeconds = 180;

// Two swipes right, then two left, 300 frames apart: frames 120 and 420 go right, 720 and 1020
// left. The last of the 36 lines is for frame 10620, as 10920 would pass the race's 10800 frames.
std::string lane_changes() {
    std::string s;
    for (int f = 120, i = 0; f < int(kSeconds * 60); f += 300, ++i)
        s += std::to_string(f) + (i % 4 < 2 ? " swipe right\n" : " swipe left\n");
    return s;
}

const LevelList& levels() {
    // Being a function static, the list is read on the first call only, which both cases make
    // before their timed loops. The error text is dropped here; the race case checks for an empty
    // list instead.
    static const LevelList l = [] {
        LevelList out;
        std::string error;
        SceneCatalog::load_levels(SKV_CONTENT_DIR, out, error);
        return out;
    }();
    return l;
}

void returning_player(MemoryStore& store) {
    store.set_int(keys::play_help_boost_motion, 1);
    store.set_int(keys::play_help_slow_motion, 1);
}

// Arg 0: plain; 1: recorded; 2: replayed from the recording.
void BM_RecordedRace(benchmark::State& state) {
    const int mode = int(state.range(0));
    InputScript input;
    std::string error;
    if (!InputScript::parse(lane_changes(), "bench", input, error) || levels().empty()) {
        state.SkipWithError("no input or levels");
        return;
    }
    // The recording the replays repeat.
    std::string recording;
    {
        MemoryStore saved;
        returning_player(saved);
        ReplayStore store(saved);
        ReplayRecorder recorder;
        SimulationOptions o;
        o.seconds = kSeconds;
        o.input = &input;
        o.store = &store;
        recorder.set_up(o);
        // The world takes its seed from the options only after set_up has had them, and the header
        // is made from those same options.
        World world(o.seed);
        recorder.start(world, ReplayRecorder::header_of(o, ""));
        SimulationSummary s;
        RaceSimulation::run_in(world, levels(), o, s, error);
        recorder.stop(world);
        recording = ReplayFile::write(recorder.finish(store.found(), "{}"));
    }
    Replay replay;
    if (!ReplayFile::parse(recording, "bench", "", replay, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double wall = 0;
    uint64_t allocs = 0, runs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        uint64_t a0 = bench::allocation_count();
        MemoryStore saved;
        SimulationOptions o;
        o.seconds = kSeconds;
        SimulationSummary s;
        // A replay gets neither the script nor the help flags here: its store starts empty, and
        // what the race needs comes from the recording through set_up.
        if (mode == 2) {
            ReplayPlayer player(replay);
            player.set_up(o, saved);
            World world(o.seed);
            player.start(world);
            RaceSimulation::run_in(world, levels(), o, s, error);
        } else {
            returning_player(saved);
            o.input = &input;
            o.store = &saved;
            // Built in plain mode too but unused there, since o.store stays on the bare
            // MemoryStore.
            ReplayStore store(saved);
            ReplayRecorder recorder;
            if (mode == 1) {
                o.store = &store;
                recorder.set_up(o);
            }
            World world(o.seed);
            if (mode == 1) recorder.start(world, ReplayRecorder::header_of(o, ""));
            RaceSimulation::run_in(world, levels(), o, s, error);
            if (mode == 1) recorder.stop(world);
        }
        // The world and its recorder or player have left scope by now, so their teardown counts in
        // both figures. Finishing and writing a recording do not, as only the setup above does
        // that.
        allocs += bench::allocation_count() - a0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    // Race length over the mean run time: 3 runs in 0.6 s give 180 / 0.2 = 900.
    state.counters["race_seconds_per_wall"] = kSeconds / (wall / double(runs ? runs : 1));
    state.counters["allocs_per_run"] = double(allocs) / double(runs ? runs : 1);
    state.counters["replay_bytes"] = double(recording.size());
}
BENCHMARK(BM_RecordedRace)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A race past its start, stepping through a stretch without input; arg 1: recorded.
void BM_RecordedSteadyStep(benchmark::State& state) {
    const bool recorded = state.range(0) == 1;
    MemoryStore saved;
    returning_player(saved);
    ReplayStore store(saved);
    World world(1);
    world.set_store(&store);
    SceneCatalog::register_scenes(world, levels());
    ReplayRecorder recorder;
    // Started for both args, and both use the ReplayStore, so the two differ only in the capture
    // and after_step calls around each step.
    recorder.start(world, Replay{});
    world.load_scene_now("Level_1");
    auto step = [&] {
        if (recorded) recorder.capture(world, RaceSimulation::kStep);
        world.step(RaceSimulation::kStep);
        if (recorded) recorder.after_step();
    };
    for (int i = 0; i < 600; ++i) step();
    uint64_t steps = 0, allocs = 0;
    for (auto _ : state) {
        uint64_t a0 = bench::allocation_count();
        step();
        allocs += bench::allocation_count() - a0;
        ++steps;
    }
    recorder.stop(world);
    state.counters["allocs_per_step"] = double(allocs) / double(steps ? steps : 1);
}
// The fixed count makes both args time the same stretch, steps 601 to 3600 after the load.
BENCHMARK(BM_RecordedSteadyStep)->Arg(0)->Arg(1)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
