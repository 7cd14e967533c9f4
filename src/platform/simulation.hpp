#pragma once
// The headless runs of the command line: `skarvello simulate` and the demo race shown when
// there is no display.

#include <cstdio>

namespace skv {

class CommandLine;

class Simulation {
  public:
    // Game seconds of the demo race.
    static constexpr double kDemoSeconds = 60;

    // Runs `simulate`; prints the summary on `out`, problems on `err`; returns the exit code.
    static int simulate(const CommandLine& cmd, std::FILE* out, std::FILE* err);
    // Runs the demo race of a level (0: the first) with a few lane changes, in memory only.
    static int demo(int level, std::FILE* out, std::FILE* err);
};

}  // namespace skv
