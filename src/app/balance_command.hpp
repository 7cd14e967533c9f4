#pragma once
// The `skarvello balance` command: runs a sweep (or a shard) and merges shards.
//
// A sweep writes its results, summary and report; `balance merge` puts the shards of a sweep
// back together into the files one run would have written.
//
//   skarvello balance [--levels R] [--bikes R] [--skills L] [--races N] [--jobs N]
//                     [--shard K/N] [--seconds S] --out DIR
//   skarvello balance merge DIR... --out DIR

#include <cstdio>
#include <string>
#include <vector>

#include "app/balance_runner.hpp"
#include "bot/balance_plan.hpp"
#include "bot/balance_result.hpp"

namespace skv {

class BalanceCommand {
  public:
    // The files of an output folder.
    static constexpr const char* kResults = "results.jsonl";
    static constexpr const char* kSummary = "summary.csv";
    static constexpr const char* kReport = "report.html";
    static constexpr const char* kSweep = "sweep.json";  // the arguments, for merging shards

    // The longest line merge reads in a shard's results.jsonl, and the most bytes of its
    // sweep.json: far above what balance writes.
    static constexpr size_t kMaxResultLine = 1 << 20;
    static constexpr size_t kMaxSweepBytes = 1 << 20;

    // The most races one run (or one shard) takes on.
    static constexpr size_t kMaxRacesPerRun = 10000000;
    // Races per level, bike and skill when --races is not given.
    static constexpr int kDefaultRaces = 200;

    // Without --levels, --bikes and --skills: every shipped level, bikes 1-5 and skills
    // 0.2,0.5,0.8,1.
    struct Args {
        bool merge = false;
        std::vector<std::string> shard_dirs;  // merge
        std::string out;
        BalancePlan plan;
        bool levels_given = false;
        int jobs = 0;  // 0: every core
        double seconds = BalanceRunner::kMaxSeconds;
    };

    // The arguments after "balance"; false with a message for ones that make no sense.
    static bool parse(const std::vector<std::string>& args, Args& out, std::string& error);

    // Runs the subcommand: the table on `out`, progress and problems on `err`; the exit code
    // (0 done, 1 failed, 2 bad arguments).
    static int run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
    // The same with the levels and a runner of the caller's (tests).
    static int sweep(const Args& args, const LevelList& levels, const RaceRunner& runner,
                     std::FILE* out, std::FILE* err);
    static int merge(const Args& args, const LevelList& levels, std::FILE* out, std::FILE* err);

    // The sweep's arguments as written to sweep.json.
    static std::string sweep_json(const BalancePlan& plan, double seconds);
    // Reads sweep.json back; false with the problem (the caller names the file).
    static bool parse_sweep(const std::string& text, BalancePlan& out, double& seconds,
                            std::string& error);
};

}  // namespace skv
