// Start-up to the first frame on screen: building the scene, SDL, the window and GL context,
// shaders, the sound device and clips, and the first step and draw. Without DISPLAY a
// private Xvfb is started (Mesa's llvmpipe then draws on the CPU).
//
//   build/bench/startup --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/window_app.hpp"
#include "common/world.hpp"
#include "platform/xvfb_server.hpp"
#include "scenes/scene_catalog.hpp"

namespace {

using namespace skv;

void startup(benchmark::State& state, const char* scene) {
    std::string error;
    if (!XvfbServer::ensure_display(error)) {
        state.SkipWithError(("no display: " + error).c_str());
        return;
    }
    double build_total = 0, window_total = 0;
    for (auto _ : state) {
        using clock = std::chrono::steady_clock;
        auto t0 = clock::now();
        World world(1);
        LevelList levels;
        if (!SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        SceneCatalog::register_scenes(world, levels);
        world.load_scene_now(scene);
        double build = std::chrono::duration<double>(clock::now() - t0).count();
        WindowApp app;
        WindowConfig cfg;
        cfg.vsync = false;
        cfg.screenshot_frames = 1;  // one frame, no picture, then out
        if (app.run(world, cfg) != 0) {
            state.SkipWithError("the window did not open");
            return;
        }
        state.SetIterationTime(build + app.first_frame_seconds());
        build_total += build;
        window_total += app.first_frame_seconds();
    }
    double n = double(state.iterations() ? state.iterations() : 1);
    state.counters["scene_build_ms"] = build_total / n * 1000;
    state.counters["window_to_frame_ms"] = window_total / n * 1000;
}

void BM_StartupLevel1(benchmark::State& s) {
    startup(s, "Level_1");
}
void BM_StartupSplash(benchmark::State& s) {
    startup(s, "bef_menu");
}

BENCHMARK(BM_StartupLevel1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
BENCHMARK(BM_StartupSplash)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
