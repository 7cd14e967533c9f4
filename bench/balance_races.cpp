// Balance sweeps: races of level 1 per second on the pool of race worlds, with one thread and
// with every core this process may use. Each iteration runs a batch of races of seeds of
// their own, each in a fresh world; the speed-up is the ratio of the two rates.
//
//   balance_races --benchmark_filter='/1/'      races of 1 thread
//   balance_races --benchmark_filter=Thousand   1,000 races on every core

#include <benchmark/benchmark.h>

#include <string>

#include "bot/balance_plan.hpp"
#include "platform/balance_runner.hpp"
#include "scenes/scene_catalog.hpp"

namespace {

using namespace skv;

const LevelList& levels() {
    static const LevelList shipped = [] {
        LevelList l;
        std::string error;
        SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error);
        return l;
    }();
    return shipped;
}

void run_races(benchmark::State& state, int threads, int races) {
    if (levels().empty()) {
        state.SkipWithError("cannot read the levels");
        return;
    }
    BalancePlan plan;
    plan.levels = {1};
    plan.races = races;
    RaceRunner runner = BalanceRunner::standard(levels());
    size_t total = 0;
    double game_seconds = 0;
    for (auto _ : state) {
        std::vector<BalanceResult> results =
            BalanceRunner::run(plan.shard_jobs(), runner, threads, {});
        total += results.size();
        for (const BalanceResult& r : results) game_seconds += r.duration;
    }
    state.counters["threads"] = threads;
    state.counters["races_per_s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
    state.counters["race_seconds"] = total ? game_seconds / double(total) : 0;
}

void BM_BalanceRaces(benchmark::State& state) {
    int threads = state.range(0) > 0 ? int(state.range(0)) : BalanceRunner::available_cores();
    run_races(state, threads, 16 * threads);
}

void BM_BalanceThousandRaces(benchmark::State& state) {
    run_races(state, BalanceRunner::available_cores(), 1000);
}

}  // namespace

// 0: every core.
BENCHMARK(BM_BalanceRaces)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalanceThousandRaces)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
