// The menu scene: the cost and heap allocations of a main menu frame while its bikes ride,
// against the frame of the race of level 1.

#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "scenes/scene_catalog.hpp"

namespace {

using namespace skv;

const LevelList& levels() {
    static const LevelList l = [] {
        LevelList out;
        std::string error;
        SceneCatalog::load_levels(SKV_CONTENT_DIR, out, error);
        return out;
    }();
    return l;
}

// Frames of a scene after a warm-up long enough for every menu bike to have ridden once.
void run_frames(benchmark::State& state, const char* scene) {
    uint64_t allocs = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        World w(3);
        w.store().set_int(keys::play_help_boost_motion, 1);
        w.store().set_int(keys::play_help_slow_motion, 1);
        SceneCatalog::register_scenes(w, levels());
        w.load_scene_now(scene);
        for (int i = 0; i < 60 * 30; ++i) w.step(1.0 / 60);
        state.ResumeTiming();
        for (int i = 0; i < 60 * 60; ++i) {
            uint64_t a = bench::allocation_count();
            w.step(1.0 / 60);
            allocs += bench::allocation_count() - a;
            ++frames;
        }
    }
    state.counters["allocs_per_frame"] = double(allocs) / double(frames);
    state.counters["time_per_frame"] = benchmark::Counter(
        double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MainMenuFrames(benchmark::State& state) {
    run_frames(state, "menu");
}
BENCHMARK(BM_MainMenuFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RaceFrames(benchmark::State& state) {
    run_frames(state, "level_1");
}
BENCHMARK(BM_RaceFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
