// The bot rider's cost per frame in a race of level 1: BotRider::drive alone (timed by hand
// around each call; the world's step between the calls is not counted), and the heap
// allocations the calls make once the race runs. The race starts again when it ends.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "alloc_counter.hpp"
#include "bot/bot_rider.hpp"
#include "common/memory_store.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/race_controller.hpp"
#include "scenes/scene_catalog.hpp"

namespace {

using namespace skv;

constexpr double kStep = 1.0 / 60.0;
constexpr int kWarmFrames = 120;

// One race that can be started over. The store is declared before the world and so outlives it,
// which matters because the world is given a pointer to it.
struct Race {
    MemoryStore store;
    std::unique_ptr<World> world;
    LevelList levels;
    // Also used to restart: the levels are loaded only while the list is empty, and the old world
    // is replaced by a new one with the same seed. On false, `error` holds the reason and the race
    // must not be stepped.
    bool start(std::string& error) {
        if (levels.empty() && !SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error))
            return false;
        store.set_int(keys::play_help_boost_motion, 1);
        store.set_int(keys::play_help_slow_motion, 1);
        // Set again at each start, so a restarted race has its full charges whatever the last one
        // used up.
        store.set_int(keys::boost_motion, 3);
        store.set_int(keys::slow_motion, 3);
        world = std::make_unique<World>(1);
        world->set_store(&store);
        SceneCatalog::register_scenes(*world, levels);
        if (!world->load_scene_now(SceneCatalog::level_scene_name(1))) {
            error = "cannot load level 1";
            return false;
        }
        return true;
    }
    // Needs a successful start() first, since it reads the world's record.
    bool over() { return handle_canvas_while_playing::record(*world).outcome != "racing"; }
};

// The argument is the skill in percent: 20 rides at 0.2 and 100 at 1.
void BM_BotDrive(benchmark::State& state) {
    const float skill = float(state.range(0)) / 100.0f;
    Race race;
    std::string error;
    if (!race.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The bot lives outside the race, so the same one rides on in the new world after a restart.
    BotRider bot(skill, 7);
    for (int i = 0; i < kWarmFrames; ++i) {
        bot.drive(*race.world);
        race.world->step(kStep);
    }
    uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        // Read outside the two clock readings, so the counter's own cost is not in the measured
        // time.
        const uint64_t a0 = bench::allocation_count();
        const auto t0 = std::chrono::steady_clock::now();
        bot.drive(*race.world);
        const auto t1 = std::chrono::steady_clock::now();
        allocs += bench::allocation_count() - a0;
        ++frames;
        // With UseManualTime this is the only time the library sees, so the step and any restart
        // below cost nothing in the result.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        race.world->step(kStep);
        // Checked after the step, which may have ended the race or already changed the scene to
        // the menu.
        if (race.over() || race.world->scene_name() == "menu") {
            if (!race.start(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            // The new world is warmed up like the first. These calls touch neither `allocs` nor
            // `frames`, so the average covers running races only.
            for (int i = 0; i < kWarmFrames; ++i) {
                bot.drive(*race.world);
                race.world->step(kStep);
            }
        }
    }
    state.counters["allocs_per_frame"] = double(allocs) / double(frames ? frames : 1);
    // A snapshot of the bot's view after the last frame, not an average over the run.
    state.counters["things_tracked"] = double(bot.view().tracked());
}
BENCHMARK(BM_BotDrive)->Arg(20)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The world's step of the same race, for scale.
void BM_RaceStep(benchmark::State& state) {
    // The bot still drives before each step, so the world is a ridden race, but only the step is
    // timed. There is no warm-up here: the first frames after each start are part of the figure.
    Race race;
    std::string error;
    if (!race.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BotRider bot(1, 7);
    for (auto _ : state) {
        bot.drive(*race.world);
        const auto t0 = std::chrono::steady_clock::now();
        race.world->step(kStep);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (race.over() || race.world->scene_name() == "menu") {
            if (!race.start(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
    }
}
BENCHMARK(BM_RaceStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
