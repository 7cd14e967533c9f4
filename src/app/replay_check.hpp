#pragma once
// Whether a replayed run ended as it was recorded: the summaries compared, wall time aside.

#include <cstdio>
#include <string>

namespace skv {

class ReplayPlayer;
struct Replay;
struct SimulationSummary;

class ReplayCheck {
  public:
    // The summary as a replay keeps it: the JSON line without the process's wall time.
    static std::string recorded_summary(SimulationSummary summary);
    // "" when the summaries are the same; else where they first differ.
    static std::string difference(const std::string& recorded, const std::string& replayed);
    // Says on `err` whether the replay of `path` ended as recorded (and what found nothing
    // to act on); true when it did.
    static bool report(const std::string& path, const Replay& replay,
                       const SimulationSummary& summary, const ReplayPlayer& player,
                       std::FILE* err);
};

}  // namespace skv
