// Frames of the menu scene's screens: the bike selection with its display bike rocking, and
// the prize wheel turning after a spin. Reports heap allocations per frame.

#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.hpp"
#include "common/world.hpp"
#include "menus/wheel_spin.hpp"
#include "progress/saved_keys.hpp"
#include "scenes/scene_catalog.hpp"

namespace {

using namespace skv;

void run_menu(benchmark::State& state, const char* screen) {
    World w(5);
    LevelList levels;
    std::string error;
    if (!SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SceneCatalog::register_scenes(w, levels);
    w.store().set_int(keys::daily_deals_chances, 1000000);
    w.load_scene_now("menu");
    w.step(1.0 / 60);
    GameObject* menu = w.find("main_menu");
    GameObject* open = w.find_any(screen);
    if (!menu || !open) {
        state.SkipWithError("the menu has no such screen");
        return;
    }
    menu->set_active(false);
    open->set_active(true);
    for (int i = 0; i < 60; ++i) w.step(1.0 / 60);
    rotate_wheel* wheel = nullptr;
    if (GameObject* o = w.find("wheel")) wheel = o->get_component<rotate_wheel>();
    uint64_t frames = 0, spins = 0;
    uint64_t before = bench::allocation_count();
    for (auto _ : state) {
        // Keep the wheel turning: a new speed whenever it nears rest.
        if (wheel && wheel->rotation > -20) {
            wheel->rotation = -400;
            ++spins;
        }
        w.step(1.0 / 60);
        ++frames;
    }
    uint64_t allocs = bench::allocation_count() - before;
    state.counters["allocs_per_frame"] = double(allocs) / double(frames ? frames : 1);
    state.counters["spins"] = double(spins);
}

void BM_MenuBikeSelection(benchmark::State& state) {
    run_menu(state, "bike_selection");
}
void BM_MenuPrizeWheelTurning(benchmark::State& state) {
    run_menu(state, "prize_wheel");
}
BENCHMARK(BM_MenuBikeSelection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuPrizeWheelTurning)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
