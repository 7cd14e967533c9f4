#pragma once
// Feeds a recorded run's input to a world, step by step, as the recorder found it.

#include <string>
#include <vector>

#include "formats/replay_file.hpp"

namespace skv {

class MemoryStore;
class World;
struct SimulationOptions;

class ReplayPlayer {
  public:
    explicit ReplayPlayer(const Replay& replay) : replay_(replay) {}

    // Sets a headless run up to repeat the replay: where it starts, its seed, date, steps and
    // input, and `store` (kept alive by the caller) holding the saved values it found.
    void set_up(SimulationOptions& options, MemoryStore& store);
    // The saved values a replay starts from.
    static void fill(MemoryStore& store, const std::vector<ReplayValue>& values);
    // Before the first step: the screen size the run started with.
    void start(World& world);
    // Right before a step: feeds the input of the step the world takes next.
    void feed(World& world);
    // The length of step f (counted from 1), asked for in increasing order; 0 past the end.
    double step_seconds(long frame);
    // True once every recorded step was fed.
    bool done(const World& world) const;
    // Inputs that found nothing to act on (the world went another way than the recording).
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    void act(World& world, const ReplayInput& in);

    const Replay& replay_;
    size_t next_ = 0;
    size_t run_ = 0;      // the step run of the last step asked for
    long run_start_ = 1;  // its first step
    std::vector<std::string> problems_;
};

}  // namespace skv
