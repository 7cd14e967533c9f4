// Balance sweeps: races of level 1 per second on the pool of race worlds, with one thread and
// with every core this process may use. Each iteration runs a batch of races of seeds of
// their own, each in a fresh world; the speed-up is the ratio of the two rates.
//
//   balance_races --benchmark_filter='/1/'      races of 1 thread
//   balance_races --benchmark_filter=Thousand   1,000 races on every core

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <string>

#include "app/balance_runner.hpp"
#include "bot/balance_plan.hpp"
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

// CPU seconds of every thread of the process.
double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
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
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        double c0 = process_cpu_seconds();
        auto w0 = std::chrono::steady_clock::now();
        std::vector<BalanceResult> results =
            BalanceRunner::run(plan.shard_jobs(), runner, threads, {});
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        cpu += process_cpu_seconds() - c0;
        total += results.size();
        for (const BalanceResult& r : results) game_seconds += r.duration;
    }
    // How many cores the races kept busy on average (below `threads` on a loaded machine),
    // and the CPU time one race costs (the same at any thread count when nothing contends).
    state.counters["cores_busy"] = wall > 0 ? cpu / wall : 0;
    state.counters["cpu_ms_per_race"] = total ? cpu * 1000 / double(total) : 0;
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
