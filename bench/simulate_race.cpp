// `skarvello simulate --level 1 --seconds 180` in-process: reading the level files, building
// the race scene and stepping it 10800 times at 1/60 s. The first case changes lane every few
// seconds and so meets a hurdle on the first lap (about 18 game seconds in): the race fails
// and most of its steps are the failed race's panels. The second rides the scripted three-lap
// race of the flow tests to its finish and on into level 2, where the rider, given no more
// input, falls, as `simulate --seconds 180 --input tests/data/level1_finish.txt` does. Their
// counters say what each rode.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "alloc_counter.hpp"
#include "common/memory_store.hpp"
#include "formats/input_script.hpp"
#include "progress/saved_keys.hpp"
#include "scenes/scene_catalog.hpp"
#include "session/race_simulation.hpp"

namespace {

using namespace skv;

constexpr double kSeconds = 180;

std::string lane_changes() {
    std::string s;
    for (int f = 120, i = 0; f < int(kSeconds * 60); f += 300, ++i)
        s += std::to_string(f) + (i % 4 < 2 ? " swipe right\n" : " swipe left\n");
    return s;
}

// Races level 1 for kSeconds from `store` with seed 1; a failed run skips the case.
bool run_level_1(benchmark::State& state, const LevelList& levels, const InputScript& input,
                 MemoryStore& store, SimulationSummary& out) {
    SimulationOptions o;
    o.level = 1;
    o.seconds = kSeconds;
    o.seed = 1;
    o.input = &input;
    o.store = &store;
    std::string error;
    if (RaceSimulation::run(levels, o, out, error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

// Counts of the last run's summary that show what it rode.
void ride_counters(benchmark::State& state, const SimulationSummary& last) {
    int hurdles = 0;
    for (const auto& [tag, n] : last.pickups)
        if (tag == "Static_hurdle") hurdles = n;
    state.counters["loops"] = double(last.loops);
    state.counters["failed"] = last.outcome == "failed" ? 1 : 0;
    state.counters["hurdles_hit"] = double(hurdles);
    state.counters["raced_game_seconds"] = last.game_seconds;
    state.counters["level_2_unlocked"] = last.next_level_unlocked ? 1 : 0;
    state.counters["ended_in_level"] =
        last.scene.rfind("Level_", 0) == 0 ? std::stod(last.scene.substr(6)) : 0;
}

void BM_SimulateLevel1FallAtAHurdle(benchmark::State& state) {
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
        if (!run_level_1(state, levels, input, store, last)) return;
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
    ride_counters(state, last);
}
BENCHMARK(BM_SimulateLevel1FallAtAHurdle)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A fresh store with the intro and both help pages, raced to "complete" by the script, then
// level 2 until its rider falls.
void BM_SimulateLevel1FinishedThenLevel2(benchmark::State& state) {
    const auto file =
        std::filesystem::path(SKV_CONTENT_DIR).parent_path() / "tests/data/level1_finish.txt";
    InputScript input;
    std::string error;
    if (!InputScript::load(file.string(), input, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    LevelList levels;
    if (!SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double real = 0, wall = 0, completed = 0;
    uint64_t allocs = 0, runs = 0;
    SimulationSummary last;
    for (auto _ : state) {
        uint64_t a0 = bench::allocation_count();
        MemoryStore store;
        if (!run_level_1(state, levels, input, store, last)) return;
        allocs += bench::allocation_count() - a0;
        wall += last.wall_seconds;
        real += last.real_seconds;
        completed += last.scene == "Level_2" ? 1 : 0;  // level 1 finished, the next one begun
        ++runs;
    }
    const double n = double(runs ? runs : 1);
    state.counters["steps_per_wall"] = real / wall;  // real time simulated per wall second
    state.counters["allocs_per_run"] = double(allocs) / n;
    state.counters["completed"] = completed / n;
    ride_counters(state, last);
}
BENCHMARK(BM_SimulateLevel1FinishedThenLevel2)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
