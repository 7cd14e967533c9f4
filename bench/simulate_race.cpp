// `skarvello simulate --level 1 --seconds 180` in-process: reading the level files, building
// the race scene and stepping it 10800 times at 1/60 s, with a lane change every few seconds.
// Reports game seconds per wall-clock second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "alloc_counter.hpp"
#include "common/memory_store.hpp"
#include "menus/saved_keys.hpp"
#include "scenes/input_script.hpp"
#include "scenes/race_simulation.hpp"
#include "scenes/scene_catalog.hpp"

namespace {

using namespace skv;

constexpr double kSeconds = 180;

std::string lane_changes() {
    std::string s;
    for (int f = 120, i = 0; f < int(kSeconds * 60); f += 300, ++i)
        s += std::to_string(f) + (i % 4 < 2 ? " swipe right\n" : " swipe left\n");
    return s;
}

void BM_SimulateRace(benchmark::State& state) {
    InputScript input;
    std::string error;
    if (!InputScript::parse(lane_changes(), "bench", input, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double game = 0, real = 0, wall = 0;
    uint64_t allocs = 0, runs = 0;
    SimulationSummary last;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        uint64_t a0 = bench::allocation_count();
        LevelList levels;
        if (!SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // A returning player: the tutorials have been shown, so nothing stops the race.
        MemoryStore store;
        store.set_int(keys::play_help_boost_motion, 1);
        store.set_int(keys::play_help_slow_motion, 1);
        SimulationOptions o;
        o.level = 1;
        o.seconds = kSeconds;
        o.seed = 1;
        o.input = &input;
        o.store = &store;
        if (!RaceSimulation::run(levels, o, last, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        allocs += bench::allocation_count() - a0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        game += last.game_seconds;
        real += last.real_seconds;
        ++runs;
    }
    state.counters["game_per_wall"] = game / wall;
    state.counters["steps_per_wall"] = real / wall;  // simulated 1/60 s steps, in seconds
    state.counters["allocs_per_run"] = double(allocs) / double(runs ? runs : 1);
    state.counters["final_point"] = double(last.current_point);
    state.counters["loops"] = double(last.loops);
}
BENCHMARK(BM_SimulateRace)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
