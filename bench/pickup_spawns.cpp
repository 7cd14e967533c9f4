// The pickup spawners in the race of level 1: the cost of a frame that places a pickup and
// of one that places none, with their heap allocations.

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

struct Race {
    World w{9};
    Race() {
        w.store().set_int(keys::play_help_boost_motion, 1);
        w.store().set_int(keys::play_help_slow_motion, 1);
        SceneCatalog::register_scenes(w, levels());
        w.load_scene_now("level_1");
        for (int i = 0; i < 120; ++i) w.step(1.0 / 60);
    }
    // Steps one frame; true when it placed a pickup.
    bool step() {
        long before = w.events().count();
        w.step(1.0 / 60);
        return w.events().count() != before;
    }
};

// Frames that place a pickup against frames that place none, over two minutes of racing.
void BM_PickupSpawnFrames(benchmark::State& state) {
    uint64_t spawn_allocs = 0, quiet_allocs = 0;
    long spawn_frames = 0, quiet_frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Race race;
        state.ResumeTiming();
        for (int i = 0; i < 60 * 120; ++i) {
            uint64_t a = bench::allocation_count();
            bool spawned = race.step();
            uint64_t used = bench::allocation_count() - a;
            if (spawned) {
                spawn_allocs += used;
                ++spawn_frames;
            } else {
                quiet_allocs += used;
                ++quiet_frames;
            }
        }
    }
    state.counters["spawn_frames"] = double(spawn_frames) / double(state.iterations());
    state.counters["allocs_per_spawn_frame"] =
        spawn_frames ? double(spawn_allocs) / double(spawn_frames) : 0;
    state.counters["allocs_per_quiet_frame"] =
        quiet_frames ? double(quiet_allocs) / double(quiet_frames) : 0;
}
BENCHMARK(BM_PickupSpawnFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
