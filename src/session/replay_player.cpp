/*
 * Repeats a recorded run by handing its settings, saved values, step lengths and inputs to a
 * world. The options it fills call back into the player: before each step, feed plays the inputs
 * whose frame is the step about to be taken, and step_seconds looks up that step's length. Inputs
 * and step runs each have a cursor that start resets. The callbacks hold a plain pointer to the
 * player, which itself only refers to the replay, so both must outlive the run.
 */
#include "session/replay_player.hpp"

#include "common/memory_store.hpp"
#include "common/ui_button.hpp"
#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "ride/bike_dresser.hpp"
#include "session/race_simulation.hpp"

namespace skv {

namespace {

// Further messages are dropped, so a run that has diverged cannot grow the list without end.
constexpr size_t kMaxProblems = 20;

}  // namespace

void ReplayPlayer::set_up(SimulationOptions& o, MemoryStore& store) {
    o.level = replay_.level;
    o.scene = replay_.level ? std::string() : replay_.scene;
    o.seed = replay_.seed;
    o.intro = replay_.intro;
    o.stop_at_end = replay_.stop_at_end;
    o.now = replay_.now;
    // Frames counted at the nominal step, so 600 frames give 10 seconds; the recorded lengths come
    // through step_seconds.
    o.seconds = double(replay_.frames()) * RaceSimulation::kStep;
    o.input = nullptr;
    fill(store, replay_.store);
    o.store = &store;
    o.input_complete = [this](World& world) { feed(world); };
    o.step_seconds = [this](long f) { return step_seconds(f); };
}

// Only sets the listed keys; other keys already in the store keep their values.
void ReplayPlayer::fill(MemoryStore& store, const std::vector<ReplayValue>& values) {
    for (const ReplayValue& v : values) {
        if (const auto* i = std::get_if<int32_t>(&v.value))
            store.set_int(v.key, *i);
        else
            store.set_string(v.key, std::get<std::string>(v.value));
    }
}

double ReplayPlayer::step_seconds(long frame) {
    // A frame before the current run means the caller began again, so the search restarts at the
    // first run.
    if (frame < run_start_) run_ = 0, run_start_ = 1;
    // With runs of 3 and 2 steps, frames 1 to 3 use the first; frame 4 moves run_start_ to 4 and
    // uses the second; frame 6 passes the end and gives 0.
    while (run_ < replay_.steps.size() && frame >= run_start_ + replay_.steps[run_].count)
        run_start_ += replay_.steps[run_++].count;
    return run_ < replay_.steps.size() && frame >= 1 ? replay_.steps[run_].seconds : 0;
}

void ReplayPlayer::start(World& world) {
    next_ = 0;
    run_ = 0;
    run_start_ = 1;
    problems_.clear();
    world.input().set_screen_size(replay_.screen);
}

bool ReplayPlayer::done(const World& world) const {
    return world.clock().frame_count() >= replay_.frames();
}

void ReplayPlayer::feed(World& world) {
    // The clock still shows the last finished step, so the coming one is one higher. Inputs of
    // earlier frames are skipped, not played late.
    const long frame = world.clock().frame_count() + 1;
    while (next_ < replay_.inputs.size() && replay_.inputs[next_].frame < frame) ++next_;
    while (next_ < replay_.inputs.size() && replay_.inputs[next_].frame == frame)
        act(world, replay_.inputs[next_++]);
}

void ReplayPlayer::act(World& world, const ReplayInput& in) {
    InputState& input = world.input();
    auto problem = [&](const std::string& what) {
        if (problems_.size() < kMaxProblems)
            problems_.push_back("frame " + std::to_string(in.frame) + ": " + what);
    };
    switch (in.kind) {
        case ReplayInput::Kind::down:
            input.pointer_down(in.value);
            break;
        case ReplayInput::Kind::move:
            input.pointer_move(in.value);
            break;
        case ReplayInput::Kind::up:
            input.pointer_up();
            break;
        case ReplayInput::Kind::back:
            input.press_back();
            break;
        case ReplayInput::Kind::confirm:
            input.press_confirm();
            break;
        case ReplayInput::Kind::screen:
            input.set_screen_size(in.value);
            break;
        case ReplayInput::Kind::press: {
            int index = 0;
            // The index tells apart buttons of the same name, and the name confirms that the index
            // still means the same button. On a mismatch the loop ends and the problem is noted; a
            // match returns before that.
            for (UiButton* b : world.all_of<UiButton>())
                if (index++ == in.index) {
                    if (b->game_object().name() != in.name) break;
                    b->click();
                    return;
                }
            problem("no button '" + in.name + "' to click");
            break;
        }
        case ReplayInput::Kind::lane:
            // A name other than "left" counts as right.
            if (auto* dresser = world.find_component<Handle_child_Behavior>())
                dresser->game_object().send_message(in.name == "left" ? ops::swap_left
                                                                      : ops::swap_right);
            else
                problem("no race for the lane button " + in.name);
            break;
    }
}

}  // namespace skv
