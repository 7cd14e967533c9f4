#pragma once
// Runs the races of a balance sweep, each in a world of its own, on a pool of threads.
//
// The worlds share nothing mutable: the levels are read-only, each race builds its own store.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bot/balance_plan.hpp"
#include "bot/balance_result.hpp"

namespace skv {

class World;
struct LevelSettings;
using LevelList = std::vector<std::shared_ptr<const LevelSettings>>;

// Runs one race of a sweep and says how it went. Called on the pool's threads: it must build
// everything it changes itself. A failure is thrown as std::runtime_error.
using RaceRunner = std::function<BalanceResult(const BalanceJob&)>;

class BalanceRunner {
  public:
    // Longest a race may run by default, in seconds of steps; a race without an end by then
    // counts as "racing".
    static constexpr double kMaxSeconds = 900;
    // Steps run on after the race has an outcome, so that its last writes land.
    static constexpr long kStepsAfterEnd = 30;

    // Who rides a job's race: called before every step of the world with its input to feed.
    // An empty function rides with no input at all.
    static std::function<void(World&)> make_rider(const BalanceJob& job);

    // The standard runner: the job's level in a fresh world with a returning player's store
    // (no tutorial pages, the job's bike and its full health), ridden by make_rider(job) for
    // at most `seconds`. `levels` must outlive the runner.
    static RaceRunner standard(const LevelList& levels, double seconds = kMaxSeconds);

    // Reads a race's events (JSON lines) into the counts of a result: deaths and where and why,
    // fuel-outs, lap lines passed and the frame of the outcome (0: none yet).
    static void read_events(const std::string& lines, BalanceResult& into, long& end_frame);

    // Runs every job on `threads` threads (at least 1) and returns the results in the order
    // of `jobs`, whatever order they finish in. `progress` (may be empty) is called on the
    // calling thread with the races done so far, now and then and once at the end. Throws
    // std::runtime_error naming the first job that failed.
    static std::vector<BalanceResult> run(const std::vector<BalanceJob>& jobs,
                                          const RaceRunner& runner, int threads,
                                          const std::function<void(size_t done)>& progress);

    // The cores this process may run on (at least 1).
    static int available_cores();
};

}  // namespace skv
