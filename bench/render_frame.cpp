// Frames per second of the game's scenes drawn through the real renderer, vsync off. Without
// DISPLAY a private Xvfb is started (Mesa's llvmpipe then draws on the CPU).
//
//   build/bench/render_frame --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The "Empty" cases draw a world without a scene: the fixed cost of a frame at full and at
// half scale (the clear, the stretch of the small image, the present).
//
// The "Between" case draws every frame halfway between two world steps, as a display above
// 60 Hz does: each step's transforms are kept (keep_ms, also counted in draw_ms) and the
// moved meshes and the camera blend. "Whole" draws the same 600 frames of the race at whole
// steps, for comparison.
//
// The "auto" cases let the render scale follow the frame rate (warmed up until it settles);
// the counter "scale" is the 3D pass's scale at the end.
//
// RaceLevel1_3min plays a whole scripted race of level 1 in the window (intro, lane changes,
// boosts, slow motion, traffic and pickups) with the automatic scale, one frame per world
// step, and reports the frame rate's minimum, 1st percentile and median over its frames:
//
//   build/bench/render_frame --benchmark_filter=RaceLevel1_3min

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "alloc_counter.hpp"
#include "common/memory_store.hpp"
#include "common/world.hpp"
#include "formats/input_script.hpp"
#include "platform/audio_clip_bank.hpp"
#include "platform/audio_mixer.hpp"
#include "platform/gl_api.hpp"
#include "platform/renderer.hpp"
#include "platform/sdl_window.hpp"
#include "platform/xvfb_server.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/intro_switch.hpp"
#include "scenes/scene_catalog.hpp"
#include "session/race_simulation.hpp"

namespace {

using namespace skv;

// The display and SDL's video for one case: a private Xvfb when there is none, and SDL_Quit
// when the case ends, after the window and renderer it made have gone.
class BenchVideo {
  public:
    explicit BenchVideo(benchmark::State& state) {
        std::string error;
        if (!XvfbServer::ensure_display(error)) {
            state.SkipWithError(("no display: " + error).c_str());
            return;
        }
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        ok_ = true;
    }
    ~BenchVideo() {
        if (ok_) SDL_Quit();
    }
    BenchVideo(const BenchVideo&) = delete;
    BenchVideo& operator=(const BenchVideo&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_ = false;
};

double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Steps the world and draws it, one frame per iteration; the world keeps running. A null
// scene leaves the world empty: what remains is the frame's fixed cost (clear, stretch,
// present).
void render_scene(benchmark::State& state, const char* scene, int width, int height,
                  float render_scale = 1, bool between = false) {
    std::string error;
    const BenchVideo video(state);
    if (!video.ok()) return;
    {
        SdlWindow window;
        if (!window.open("render bench", width, height, false, false, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Renderer renderer;
        LevelList levels;
        MemoryStore store;
        World world(1);
        if (!renderer.init(error) || !SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        renderer.set_render_scale(render_scale);
        // A race as a returning player rides it: no intro, no tutorial page stops time.
        for (std::string_view key :
             {keys::play_help, keys::play_help_boost_motion, keys::play_help_slow_motion})
            store.set_int(key, 1);
        world.set_store(&store);
        handle_intro_and_play::ist_time(world) = false;
        SceneCatalog::register_scenes(world, levels);
        if (scene && !world.load_scene_now(scene)) {
            state.SkipWithError("scene not found");
            return;
        }
        const AudioClipBank bank = AudioClipBank::synthesized();
        AudioMixer mixer(bank, 44100);
        std::vector<float> samples(735 * 2);
        int dw = 0, dh = 0;
        window.drawable_size(dw, dh);
        // Warm up: the first frames upload meshes and build the driver's shaders, an
        // automatic scale finds its step. Every case warms up as long, so that all of them
        // measure the same stretch of the race.
        const int warm_up = 400;
        for (int i = 0; i < warm_up; ++i) {
            world.step(1.0 / 60);
            if (between) renderer.keep_step(world);
            renderer.draw(world, dw, dh, between ? 0.5f : 1.0f);
            window.swap();
        }
        glFinish();
        uint64_t draw_allocs = 0, mix_allocs = 0, frames = 0;
        // Where the frame goes: the world's step, the draw calls, the mix, the swap (which
        // waits for the rasteriser).
        double ts = 0, td = 0, tm = 0, tw = 0, tk = 0;
        using C = std::chrono::steady_clock;
        auto secs = [](C::time_point a, C::time_point b) {
            return std::chrono::duration<double>(b - a).count();
        };
        const double cpu_start = process_cpu_seconds();
        for (auto _ : state) {
            auto c0 = C::now();
            world.step(1.0 / 60);
            auto c1 = C::now();
            uint64_t a0 = bench::allocation_count();
            if (between) {
                renderer.keep_step(world);
                tk += secs(c1, C::now());
            }
            renderer.draw(world, dw, dh, between ? 0.5f : 1.0f);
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
        // The process's CPU time (this thread and the driver's rasteriser threads) per frame:
        // steadier than the frame rate on a shared machine, where other work takes turns on
        // the same cores.
        state.counters["cpu_ms"] =
            (process_cpu_seconds() - cpu_start) / double(frames ? frames : 1) * 1000;
        state.counters["step_ms"] = ts / double(frames) * 1000;
        state.counters["draw_ms"] = td / double(frames) * 1000;
        if (between) state.counters["keep_ms"] = tk / double(frames) * 1000;
        state.counters["mix_ms"] = tm / double(frames) * 1000;
        state.counters["swap_ms"] = tw / double(frames) * 1000;
        state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
        state.counters["scale"] = renderer.render_scale().scale();
        state.counters["scale_changes"] = renderer.render_scale().changes();
        state.counters["draws"] = renderer.scene().last_draw_count();
        state.counters["casters"] = renderer.scene().last_caster_count();
        state.counters["culled"] = renderer.scene().last_culled_count();
        state.counters["ui_quads"] = renderer.ui().last_quad_count();
        state.counters["ui_batches"] = renderer.ui().last_batch_count();
        state.counters["draw_allocs_per_frame"] = double(draw_allocs) / double(frames ? frames : 1);
        state.counters["mix_allocs_per_frame"] = double(mix_allocs) / double(frames ? frames : 1);
    }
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
void BM_RenderLevel1_1280x720_Whole(benchmark::State& s) {
    render_scene(s, "Level_1", 1280, 720);
}
void BM_RenderLevel1_1280x720_Between(benchmark::State& s) {
    render_scene(s, "Level_1", 1280, 720, 1, true);
}
void BM_RenderLevel1_1280x720_Half(benchmark::State& s) {
    render_scene(s, "Level_1", 1280, 720, 0.5f);
}
void BM_RenderEmpty_1280x720(benchmark::State& s) {
    render_scene(s, nullptr, 1280, 720);
}
void BM_RenderEmpty_1280x720_Half(benchmark::State& s) {
    render_scene(s, nullptr, 1280, 720, 0.5f);
}
void BM_RenderMenu_1280x720(benchmark::State& s) {
    render_scene(s, "menu", 1280, 720);
}

// Lane changes every few seconds, two boosts and a slow motion: the heaviest frames of a race
// (a wider view, speed streaks, the tint) come in too.
constexpr const char* kRaceInput = R"(# three minutes of level 1
600 swipe right
900 swipe left
1200 swipe left
1500 swipe up
1900 swipe right
2300 swipe right
2700 swipe left
3100 swipe down
3500 swipe left
3900 swipe right
4300 swipe up
4700 swipe right
5100 swipe left
5500 swipe left
5900 swipe right
6300 swipe right
6700 swipe left
7100 swipe left
7500 swipe right
7900 swipe right
8300 swipe left
8700 swipe left
9100 swipe right
9500 swipe right
9900 swipe left
10300 swipe right
)";

// A 3-minute race in the window: each world step is drawn and shown, and the wall time from
// one frame to the next is its frame time. The first second (the scene's uploads and the
// driver's shader builds) is left out of the figures.
void BM_RaceLevel1_3min_1280x720(benchmark::State& state) {
    constexpr int kWidth = 1280, kHeight = 720;
    constexpr double kSeconds = 180;
    constexpr long kLoadFrames = 60;
    std::string error;
    const BenchVideo video(state);
    if (!video.ok()) return;
    {
        SdlWindow window;
        if (!window.open("race bench", kWidth, kHeight, false, false, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Renderer renderer;
        LevelList levels;
        InputScript input;
        if (!renderer.init(error) || !SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error) ||
            !InputScript::parse(kRaceInput, "race", input, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        renderer.set_render_scale(RenderScale::kByDriver);
        int dw = 0, dh = 0;
        window.drawable_size(dw, dh);
        const AudioClipBank bank = AudioClipBank::synthesized();
        AudioMixer mixer(bank, 44100);
        std::vector<float> samples(735 * 2);
        using C = std::chrono::steady_clock;
        std::vector<double> frame_seconds;
        frame_seconds.reserve(size_t(kSeconds * 60) + 8);
        for (auto _ : state) {
            // A returning player with charges: no tutorial page stops the race.
            MemoryStore store;
            for (std::string_view key :
                 {keys::play_help, keys::play_help_boost_motion, keys::play_help_slow_motion})
                store.set_int(key, 1);
            store.set_int(keys::boost_motion, 3);
            store.set_int(keys::slow_motion, 3);
            World world(1);
            SimulationOptions o;
            o.level = 1;
            o.seconds = kSeconds;
            o.input = &input;
            o.store = &store;
            frame_seconds.clear();
            C::time_point last{};
            long frame = 0;
            o.after_step = [&](World& w) {
                renderer.draw(w, dw, dh);
                mixer.update(w, samples.data(), 735);
                window.swap();
                const C::time_point now = C::now();
                if (++frame > kLoadFrames)
                    frame_seconds.push_back(std::chrono::duration<double>(now - last).count());
                last = now;
            };
            SimulationSummary summary;
            if (!RaceSimulation::run_in(world, levels, o, summary, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            glFinish();
        }
        if (frame_seconds.empty()) {
            return;
        }
        // Frame rates from the frame times; the slowest frames give the lowest rates.
        std::vector<double> t = frame_seconds;
        std::sort(t.begin(), t.end());
        const auto at = [&t](double q) { return 1.0 / t[size_t(q * double(t.size() - 1))]; };
        // The slowest run of 60 frames, as a player would see a dip.
        double worst_window = 0, sum = 0;
        for (size_t i = 0; i < frame_seconds.size(); ++i) {
            sum += frame_seconds[i];
            if (i >= 60) sum -= frame_seconds[i - 60];
            if (i >= 59) worst_window = std::max(worst_window, sum);
        }
        state.counters["fps_median"] = at(0.5);
        state.counters["fps_p1"] = at(0.99);
        state.counters["fps_min"] = 1.0 / t.back();
        state.counters["fps_min_60_frames"] = worst_window > 0 ? 60.0 / worst_window : 0.0;
        state.counters["frames_under_60fps"] =
            double(std::count_if(t.begin(), t.end(), [](double s) { return s > 1.0 / 60; }));
        state.counters["frames"] = double(t.size());
        // Where the worst hitch is: its length and its time into the race (after the load).
        const size_t worst = size_t(std::max_element(frame_seconds.begin(), frame_seconds.end()) -
                                    frame_seconds.begin());
        state.counters["slowest_frame_ms"] = frame_seconds[worst] * 1000;
        state.counters["slowest_frame_at_s"] = double(worst + kLoadFrames) / 60.0;
        state.counters["frames_over_25ms"] =
            double(std::count_if(t.begin(), t.end(), [](double s) { return s > 0.025; }));
        state.counters["scale"] = renderer.render_scale().scale();
        state.counters["scale_changes"] = renderer.render_scale().changes();
    }
}

BENCHMARK(BM_RenderLevel1_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderLevel1_720x1280)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderLevel1_1280x720_Auto)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_RenderLevel1_1280x720_Whole)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);
BENCHMARK(BM_RenderLevel1_1280x720_Between)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);
BENCHMARK(BM_RenderLevel1_1280x720_Half)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_RenderEmpty_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderEmpty_1280x720_Half)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderMenu_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RaceLevel1_3min_1280x720)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

// The 3D pass alone on one still frame: level 1 is ridden for a few seconds, then the same
// world state is drawn again and again at full scale without its UI. The picture never
// changes, so the figure follows the cost of the meshes, the sky and the driver, and
// not which stretch of the race a run happened to measure.
namespace {

void BM_SceneLevel1_Still_1280x720(benchmark::State& state) {
    constexpr int kWidth = 1280, kHeight = 720;
    std::string error;
    const BenchVideo video(state);
    if (!video.ok()) return;
    {
        SdlWindow window;
        Renderer renderer;
        LevelList levels;
        MemoryStore store;
        World world(1);
        if (!window.open("scene bench", kWidth, kHeight, false, false, error) ||
            !renderer.init(error) || !SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (std::string_view key :
             {keys::play_help, keys::play_help_boost_motion, keys::play_help_slow_motion})
            store.set_int(key, 1);
        world.set_store(&store);
        handle_intro_and_play::ist_time(world) = false;
        SceneCatalog::register_scenes(world, levels);
        if (!world.load_scene_now("Level_1")) {
            state.SkipWithError("scene not found");
            return;
        }
        int dw = 0, dh = 0;
        window.drawable_size(dw, dh);
        for (int i = 0; i < 400; ++i) world.step(1.0 / 60);
        for (int i = 0; i < 30; ++i) {
            renderer.scene().draw(world, renderer.cache(), dw, dh);
            window.swap();
        }
        glFinish();
        uint64_t allocs = 0, frames = 0;
        const double cpu_start = process_cpu_seconds();
        for (auto _ : state) {
            const uint64_t a0 = bench::allocation_count();
            renderer.scene().draw(world, renderer.cache(), dw, dh);
            allocs += bench::allocation_count() - a0;
            window.swap();
            ++frames;
        }
        glFinish();
        const double n = double(frames ? frames : 1);
        state.counters["cpu_ms"] = (process_cpu_seconds() - cpu_start) / n * 1000;
        state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
        state.counters["draws"] = renderer.scene().last_draw_count();
        state.counters["casters"] = renderer.scene().last_caster_count();
        state.counters["culled"] = renderer.scene().last_culled_count();
        state.counters["draw_allocs_per_frame"] = double(allocs) / n;
        state.counters["tris"] = renderer.scene().last_triangle_count();
    }
}

}  // namespace

BENCHMARK(BM_SceneLevel1_Still_1280x720)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

BENCHMARK_MAIN();
