#pragma once
// Records a run step by step: the length of every step and its input as it stands when the
// step begins (pointer events, back and confirm, the screen size, buttons clicked and lane
// buttons pressed from outside the step).

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/math.hpp"
#include "formats/replay_file.hpp"

namespace skv {

class UiButton;
class World;
struct SimulationOptions;

class ReplayRecorder {
  public:
    // Starts on a world that has taken no step yet (scene loaded or not); `header` holds
    // the level, scene, seed, intro, date and content of the run. Listens to the world's
    // button clicks until stop().
    void start(World& world, Replay header);
    // The start of a headless run with these options.
    static Replay header_of(const SimulationOptions& options, std::string content);
    // Records a headless run: the input is read right before each step, and the step's end
    // noted after `options.after_step` ran.
    void set_up(SimulationOptions& options);
    // Right before a step, once its input is complete.
    void capture(World& world, double step_seconds);
    // Right after the step.
    void after_step() { stepping_ = false; }
    // A lane button pressed from outside the step: "swap_left" or "swap_right".
    void lane_pressed(std::string_view operation);
    void stop(World& world);

    // The run so far, starting from the saved values given, ending with the summary.
    Replay finish(std::vector<ReplayValue> store, std::string summary) const;
    long frames() const { return replay_.frames(); }

  private:
    void clicked(World& world, UiButton& button);

    Replay replay_;
    std::vector<ReplayInput> actions_;  // clicks and lane presses since the last step
    uint64_t seen_ = 0;                 // pointer events queued up to the last capture
    Vec2 screen_;
    bool stepping_ = false;
};

}  // namespace skv
