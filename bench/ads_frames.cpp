// The house ad network in a race: the cost and heap allocations of a race frame with the
// bottom banner up and of a paused frame under the top banner and the rectangle, against
// the same frames without an ad network.

#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "common/world.hpp"
#include "formats/input_script.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/race_controller.hpp"
#include "scenes/house_ad_provider.hpp"
#include "scenes/scene_catalog.hpp"

namespace {

using namespace skv;

// The list is read on the first call and kept for the life of the process, so later iterations and
// cases register their scenes from the same object without reading the content again.
const LevelList& levels() {
    static const LevelList l = [] {
        LevelList out;
        std::string error;
        SceneCatalog::load_levels(SKV_CONTENT_DIR, out, error);
        return out;
    }();
    return l;
}

// Each iteration builds a fresh world from seed 3 and brings it to the state to be measured with
// the timer paused, then times 1,200 frames. The cases differ only in the two flags, so a pair
// with the same `paused` shows what the ad network adds.
void run_frames(benchmark::State& state, bool with_ads, bool paused) {
    uint64_t allocs = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Declared before the world, so it is destroyed after it: the world's services hold only a
        // plain pointer to it.
        HouseAdProvider ads;
        World w(3);
        if (with_ads) w.statics<AdServices>().provider = &ads;
        w.store().set_int(keys::play_help_boost_motion, 1);
        w.store().set_int(keys::play_help_slow_motion, 1);
        w.store().set_int(keys::privacyPolicyAccepted, 1);
        SceneCatalog::register_scenes(w, levels());
        w.load_scene_now("level_1");
        for (int i = 0; i < 60 * 10; ++i) w.step(1.0 / 60);
        if (paused) {
            if (auto* c = handle_canvas_while_playing::instance(w)) c->Pause_resume();
            // Both paused cases go through the same 240 steps, press and 60 steps, with or without
            // a provider, so their timed frames start at the same point in the world's time.
            for (int i = 0; i < 60 * 4; ++i) w.step(1.0 / 60);
            InputScript::press(w, "close");  // the interstitial
            for (int i = 0; i < 60; ++i) w.step(1.0 / 60);
        }
        state.ResumeTiming();
        for (int i = 0; i < 60 * 20; ++i) {
            // The counter is read right around the step, so allocations of the setup above stay
            // out of the sum.
            uint64_t a = bench::allocation_count();
            w.step(1.0 / 60);
            allocs += bench::allocation_count() - a;
            ++frames;
        }
        // The provider is a local of this iteration, so the pointer is cleared before the locals
        // go.
        w.statics<AdServices>().provider = nullptr;
    }
    state.counters["allocs_per_frame"] = double(allocs) / double(frames);
    // A rate that is then inverted gives seconds per frame: 3,600 frames in 1.8 timed seconds
    // would show as 0.0005.
    state.counters["time_per_frame"] = benchmark::Counter(
        double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RaceFramesWithoutAds(benchmark::State& state) {
    run_frames(state, false, false);
}
BENCHMARK(BM_RaceFramesWithoutAds)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RaceFramesUnderTheBottomBanner(benchmark::State& state) {
    run_frames(state, true, false);
}
BENCHMARK(BM_RaceFramesUnderTheBottomBanner)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PausedFramesWithoutAds(benchmark::State& state) {
    run_frames(state, false, true);
}
BENCHMARK(BM_PausedFramesWithoutAds)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PausedFramesUnderTopBannerAndRectangle(benchmark::State& state) {
    run_frames(state, true, true);
}
BENCHMARK(BM_PausedFramesUnderTopBannerAndRectangle)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
