// Frames per second of the game's scenes drawn through the real renderer, vsync off. Without
// DISPLAY a private Xvfb is started (Mesa's llvmpipe then draws on the CPU).
//
//   build/bench/render_frame --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The "auto" cases let the render scale follow the frame rate (warmed up until it settles);
// the counter "scale" is the 3D pass's scale at the end.

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "common/world.hpp"
#include "platform/audio_clip_bank.hpp"
#include "platform/audio_mixer.hpp"
#include "platform/gl_api.hpp"
#include "platform/renderer.hpp"
#include "platform/sdl_window.hpp"
#include "platform/xvfb_server.hpp"
#include "scenes/scene_catalog.hpp"

namespace {

using namespace skv;

// Steps the world and draws it, one frame per iteration; the world keeps running.
void render_scene(benchmark::State& state, const char* scene, int width, int height,
                  float render_scale = 1) {
    std::string error;
    if (!XvfbServer::ensure_display(error)) {
        state.SkipWithError(("no display: " + error).c_str());
        return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        SdlWindow window;
        if (!window.open("render bench", width, height, false, false, error)) {
            state.SkipWithError(error.c_str());
            SDL_Quit();
            return;
        }
        Renderer renderer;
        LevelList levels;
        World world(1);
        if (!renderer.init(error) || !SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) {
            state.SkipWithError(error.c_str());
            SDL_Quit();
            return;
        }
        renderer.set_render_scale(render_scale);
        SceneCatalog::register_scenes(world, levels);
        if (!world.load_scene_now(scene)) {
            state.SkipWithError("scene not found");
            SDL_Quit();
            return;
        }
        const AudioClipBank bank = AudioClipBank::synthesized();
        AudioMixer mixer(bank, 44100);
        std::vector<float> samples(735 * 2);
        int dw = 0, dh = 0;
        window.drawable_size(dw, dh);
        // Warm up: the first frames upload meshes and build the driver's shaders; an
        // automatic scale finds its step.
        const int warm_up = renderer.render_scale().is_auto() ? 400 : 60;
        for (int i = 0; i < warm_up; ++i) {
            world.step(1.0 / 60);
            renderer.draw(world, dw, dh);
            window.swap();
        }
        glFinish();
        uint64_t draw_allocs = 0, mix_allocs = 0, frames = 0;
        // Where the frame goes: the world's step, the draw calls, the mix, the swap (which
        // waits for the rasteriser).
        double ts = 0, td = 0, tm = 0, tw = 0;
        using C = std::chrono::steady_clock;
        auto secs = [](C::time_point a, C::time_point b) {
            return std::chrono::duration<double>(b - a).count();
        };
        for (auto _ : state) {
            auto c0 = C::now();
            world.step(1.0 / 60);
            auto c1 = C::now();
            uint64_t a0 = bench::allocation_count();
            renderer.draw(world, dw, dh);
            auto c2 = C::now();
            uint64_t a1 = bench::allocation_count();
            mixer.update(world, samples.data(), 735);
            auto c3 = C::now();
            uint64_t a2 = bench::allocation_count();
            window.swap();
            auto c4 = C::now();
            ts += secs(c0, c1);
            td += secs(c1, c2);
            tm += secs(c2, c3);
            tw += secs(c3, c4);
            draw_allocs += a1 - a0;
            mix_allocs += a2 - a1;
            ++frames;
        }
        glFinish();
        state.counters["step_ms"] = ts / double(frames) * 1000;
        state.counters["draw_ms"] = td / double(frames) * 1000;
        state.counters["mix_ms"] = tm / double(frames) * 1000;
        state.counters["swap_ms"] = tw / double(frames) * 1000;
        state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
        state.counters["scale"] = renderer.render_scale().scale();
        state.counters["scale_changes"] = renderer.render_scale().changes();
        state.counters["draws"] = renderer.scene().last_draw_count();
        state.counters["culled"] = renderer.scene().last_culled_count();
        state.counters["ui_quads"] = renderer.ui().last_quad_count();
        state.counters["draw_allocs_per_frame"] = double(draw_allocs) / double(frames ? frames : 1);
        state.counters["mix_allocs_per_frame"] = double(mix_allocs) / double(frames ? frames : 1);
    }
    SDL_Quit();
}

void BM_RenderLevel1_1280x720(benchmark::State& s) {
    render_scene(s, "Level_1", 1280, 720);
}
void BM_RenderLevel1_720x1280(benchmark::State& s) {
    render_scene(s, "Level_1", 720, 1280);
}
void BM_RenderLevel1_1280x720_Auto(benchmark::State& s) {
    render_scene(s, "Level_1", 1280, 720, RenderScale::kAuto);
}
void BM_RenderLevel1_1280x720_Half(benchmark::State& s) {
    render_scene(s, "Level_1", 1280, 720, 0.5f);
}
void BM_RenderMenu_1280x720(benchmark::State& s) {
    render_scene(s, "menu", 1280, 720);
}

BENCHMARK(BM_RenderLevel1_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderLevel1_720x1280)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderLevel1_1280x720_Auto)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_RenderLevel1_1280x720_Half)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_RenderMenu_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
