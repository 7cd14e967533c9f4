// How bot riders of skill 1 and 0.2 end the shipped levels: seeds 101 to 120 per level and
// skill (SKV_BOT_SEEDS sets another count), each race as `simulate --level N --bot
// --bot-skill S --seed K` rides it on a fresh store. Prints a table of outcome shares per level and
// reports the share of complete races as counters.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bot/bot_rider.hpp"
#include "common/memory_store.hpp"
#include "scenes/scene_catalog.hpp"
#include "session/race_simulation.hpp"

namespace {

using namespace skv;

constexpr int kFirstSeed = 101;
constexpr const char* kOutcomes[] = {"complete",     "without_stars", "without_checkpoints",
                                     "without_both", "failed",        "racing"};

void BM_BotOutcomes(benchmark::State& state) {
    const float skill = float(state.range(0)) / 100.0f;
    int seeds = 20;
    if (const char* s = std::getenv("SKV_BOT_SEEDS")) seeds = std::max(1, std::atoi(s));
    LevelList levels;
    std::string error;
    if (!SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int complete = 0, races = 0;
    for (auto _ : state) {
        std::printf("skill %.1f, %d seeds per level:\n", double(skill), seeds);
        for (const auto& level : levels) {
            std::map<std::string, int> count;
            for (int seed = kFirstSeed; seed < kFirstSeed + seeds; ++seed) {
                MemoryStore store;
                BotRider bot(skill, uint64_t(seed));
                SimulationOptions o;
                o.level = level->number;
                o.seconds = 900;
                o.seed = uint64_t(seed);
                o.store = &store;
                o.before_step = [&bot](World& w) { bot.drive(w); };
                o.stop_at_end = true;
                SimulationSummary s;
                if (!RaceSimulation::run(levels, o, s, error)) {
                    state.SkipWithError(error.c_str());
                    return;
                }
                ++count[s.outcome];
                ++races;
                if (s.outcome == "complete") ++complete;
            }
            std::printf("  level %d:", level->number);
            for (const char* o : kOutcomes)
                if (count[o]) std::printf(" %s %.2f", o, double(count[o]) / seeds);
            std::printf("\n");
        }
    }
    state.counters["complete_share"] = races ? double(complete) / races : 0;
    state.counters["races"] = races;
}
BENCHMARK(BM_BotOutcomes)->Arg(100)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
