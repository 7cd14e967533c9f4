// One world step of the level 1 race while the player keeps changing lanes and spending boost
// and slow-motion charges: the ride's per-frame steps, its effects, its HUD labels and laps.

#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.hpp"
#include "common/world.hpp"
#include "ride/fuel_tank.hpp"
#include "ride/lap_counter.hpp"
#include "ride/speed_and_lean.hpp"
#include "scenes/active_race.hpp"
#include "scenes/scene_catalog.hpp"

namespace {

using namespace skv;

// Drives a level 1 race that is kept from ending, with a swipe every 45 frames, and reports time
// and heap allocations per frame. The store is filled before the scene loads, then the rig's lap
// counter, tank and speed controller are looked up and adjusted so that a long run stays
// comparable from start to end. One step lambda serves both the warm-up and the timed loop, and
// its frame counter runs on between them, so the swipe pattern is not restarted.
void BM_RaceWithGestures(benchmark::State& state) {
    LevelList levels;
    std::string error;
    if (!SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    World w(3);
    w.store().set_int("play_help_boost_motion", 1);
    w.store().set_int("play_help_slow_motion", 1);
    w.store().set_int("boost_motion", 1000000);
    w.store().set_int("slow_motion", 1000000);
    SceneCatalog::register_scenes(w, levels);
    if (!w.load_scene_now("Level_1")) {
        state.SkipWithError("no Level_1");
        return;
    }
    const RaceRig* rig = w.statics<ActiveRace>().live();
    GameObject* counter = rig && rig->lap_line ? rig->lap_line->find("lap_complete") : nullptr;
    fueling* fuel = rig && rig->bike_parent ? rig->bike_parent->get_component<fueling>() : nullptr;
    if (!counter || !fuel) {
        state.SkipWithError("no lap counter or fuel tank on the rig");
        return;
    }
    // The race never ends, and laps do not keep raising the speeds.
    lap_complete* lap = counter->get_component<lap_complete>();
    lap->total_Laps = 1000000;
    lap->inc_in_speed = 0;
    player_speed_and_bend* psb = rig->bike->get_component<player_speed_and_bend>();
    // Kept from the freshly loaded rig, before any step can change it; each step puts it back.
    const int turn_speed = psb->turn_speed;

    const SwipeDirection cycle[] = {SwipeDirection::right, SwipeDirection::up,
                                    SwipeDirection::left,  SwipeDirection::down,
                                    SwipeDirection::left,  SwipeDirection::right};
    uint64_t frame = 0;
    auto step = [&] {
        // Frame 135 gives 135 / 45 = 3, a swipe down; frame 270 gives 6 % 6 = 0 and the cycle
        // starts over. Its two rights and two lefts cancel out.
        if (frame % 45 == 0) w.input().queue_swipe(cycle[(frame / 45) % 6]);
        // Refilled before every step, so the tank cannot run dry over a long measurement.
        fuel->fuel_amount = 1;
        psb->turn_speed = turn_speed;
        w.step(1.0 / 60);
        ++frame;
    };
    for (int i = 0; i < 60 * 60; ++i) step();  // a minute: laps, effects, every label written

    uint64_t frames = 0;
    bench::arm_allocation_trace();
    uint64_t before = bench::allocation_count();
    for (auto _ : state) {
        step();
        ++frames;
    }
    uint64_t allocs = bench::allocation_count() - before;
    state.counters["allocs_per_frame"] = double(allocs) / double(frames ? frames : 1);
    // The total shows what the average hides: 3 allocations in 6000 frames are only 0.0005 per
    // frame.
    state.counters["allocs_total"] = double(allocs);
    state.counters["laps"] = double(lap->Laps_covered - 1);
    // Charges gone since the store was filled, those of the warm-up included.
    state.counters["boosts"] = double(1000000 - w.store().get_int("boost_motion", 0));
}
BENCHMARK(BM_RaceWithGestures)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
