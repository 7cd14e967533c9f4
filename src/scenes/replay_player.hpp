#pragma once
// Feeds a recorded run's input to a world, step by step, as the recorder found it.

#include <string>
#include <vector>

#include "scenes/replay_file.hpp"

namespace skv {

class World;

class ReplayPlayer {
  public:
    explicit ReplayPlayer(const Replay& replay) : replay_(replay) {}

    // Before the first step: the screen size the run started with.
    void start(World& world);
    // Right before a step: feeds the input of the step the world takes next.
    void feed(World& world);
    // True once every recorded step was fed.
    bool done(const World& world) const;
    // Inputs that found nothing to act on (the world went another way than the recording).
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    void act(World& world, const ReplayInput& in);

    const Replay& replay_;
    size_t next_ = 0;
    std::vector<std::string> problems_;
};

}  // namespace skv
