// One world step with 200 rider models playing the shipped rider clips: steady looping, and
// a cross-fade to another clip every half second. Reports heap allocations per frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "art/low_poly_models.hpp"
#include "common/animation.hpp"
#include "common/world.hpp"
#include "formats/animation_clip_file.hpp"

namespace {

using namespace skv;

// Without `animate` the riders get no Animation component, which gives the cost of the same 200
// models standing still. `fade` acts through `players`, so it needs `animate` as well.
void run_riders(benchmark::State& state, bool animate, bool fade) {
    World w(3);
    ClipFileLoad clips =
        AnimationClipFile::load(std::string(SKV_CONTENT_DIR) + "/clips/rider.toml");
    if (!clips.ok()) {
        state.SkipWithError(clips.error.c_str());
        return;
    }
    std::vector<Animation*> players;
    for (int i = 0; i < 200; ++i) {
        GameObject& heavy = w.create_object("heavy");
        LowPolyModels::build_bike_and_rider(w, heavy, {1, 0, 0, 1}, {0, 0, 1, 1});
        if (!animate) continue;
        Animation& a = heavy.add_component<Animation>();
        for (const ClipRef& c : clips.clips) a.add_clip(c);
        a.autoplay = "slow_run";
        players.push_back(&a);
    }
    w.finish_setup();
    // Two seconds of steps before the count starts, so that allocations of the first frames are
    // not put down to steady playback.
    for (int i = 0; i < 120; ++i) w.step(1.0 / 60);
    // Neighbouring entries differ, also across the wrap from last to first, so each fade goes to
    // another clip than the one before. The riders start in "slow_run", hence "dangle" comes
    // first.
    const char* names[] = {"dangle", "slow_run", "stunt 4", "slow_run"};
    uint64_t frames = 0;
    uint64_t before = bench::allocation_count();
    for (auto _ : state) {
        // Fades fall on frames 0, 30, 60 and 90, which pick entries 0 to 3, and frame 120 picks
        // entry 0 again. A fade of 0.2 s lasts 12 frames, so it is over before the next begins.
        // Allocations made by the cross_fade calls count too, as the total spans the whole loop.
        if (fade && frames % 30 == 0)
            for (Animation* a : players) a->cross_fade(names[(frames / 30) % 4], 0.2f);
        w.step(1.0 / 60);
        ++frames;
    }
    uint64_t allocs = bench::allocation_count() - before;
    state.counters["allocs_per_frame"] = double(allocs) / double(frames ? frames : 1);
}

void BM_RidersStill(benchmark::State& state) {
    run_riders(state, false, false);
}
void BM_RidersLooping(benchmark::State& state) {
    run_riders(state, true, false);
}
void BM_RidersCrossFading(benchmark::State& state) {
    run_riders(state, true, true);
}
BENCHMARK(BM_RidersStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RidersLooping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RidersCrossFading)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
