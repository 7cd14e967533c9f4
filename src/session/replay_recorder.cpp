/*
 * Builds a replay while a run is under way. Clicks and lane presses from outside a step wait in a
 * list until capture, called just before the step, stamps them with its frame number and adds the
 * pointer events, keys and screen changes found in the input. From capture until after_step the
 * recorder counts as inside the step and ignores clicks. A recording begins with start, which
 * takes the baselines for later comparisons, and finish copies out the result.
 */
#include "session/replay_recorder.hpp"

#include <algorithm>

#include "common/ui_button.hpp"
#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "session/race_simulation.hpp"

namespace skv {

void ReplayRecorder::start(World& world, Replay header) {
    replay_ = std::move(header);
    replay_.steps.clear();
    replay_.inputs.clear();
    replay_.inputs.reserve(1024);
    actions_.clear();
    actions_.reserve(16);
    screen_ = replay_.screen = world.input().screen_size();
    // Events already waiting count as new: with 5 queued in total and 2 still in the queue, seen_
    // is 3 and the first capture takes both.
    seen_ = world.input().queued_total() - world.input().queued_count();
    stepping_ = false;
    // The observer refers to this recorder and the world, so stop must run before either goes
    // away.
    world.statics<UiButtonClicks>().observer = [this, &world](UiButton& b) { clicked(world, b); };
}

Replay ReplayRecorder::header_of(const SimulationOptions& o, std::string content) {
    Replay r;
    r.content = std::move(content);
    r.level = o.level;
    // A level number wins over a scene name.
    r.scene = o.level           ? SceneCatalog::level_scene_name(o.level)
              : o.scene.empty() ? std::string("bef_menu")
                                : o.scene;
    r.seed = o.seed;
    r.intro = o.intro;
    r.stop_at_end = o.stop_at_end;
    r.now = o.now.value_or(LocalDate{});
    return r;
}

void ReplayRecorder::set_up(SimulationOptions& o) {
    o.input_complete = [this](World& world) { capture(world, RaceSimulation::kStep); };
    o.after_step = [this, then = std::move(o.after_step)](World& world) {
        // The caller's callback runs while stepping_ is still true, so a click it causes is not
        // recorded.
        if (then) then(world);
        after_step();
    };
}

void ReplayRecorder::stop(World& world) {
    world.statics<UiButtonClicks>().observer = nullptr;
}

void ReplayRecorder::clicked(World& world, UiButton& button) {
    if (stepping_) return;  // a click of the step's own (a touch) repeats by itself
    ReplayInput in;
    in.kind = ReplayInput::Kind::press;
    in.name = button.game_object().name();
    int index = 0;
    // The position is counted in the same all_of order that the player walks when it looks the
    // button up.
    for (UiButton* b : world.all_of<UiButton>()) {
        if (b == &button) break;
        ++index;
    }
    in.index = index;
    actions_.push_back(std::move(in));
}

void ReplayRecorder::lane_pressed(std::string_view operation) {
    ReplayInput in;
    in.kind = ReplayInput::Kind::lane;
    in.name = operation == ops::swap_left ? "left" : "right";
    actions_.push_back(std::move(in));
}

void ReplayRecorder::capture(World& world, double step_seconds) {
    // Equal lengths in a row share one entry: three steps of 1/60 and one of 1/30 give two
    // entries. The comparison is exact, so the slightest difference opens a new one.
    if (!replay_.steps.empty() && replay_.steps.back().seconds == step_seconds)
        ++replay_.steps.back().count;
    else
        replay_.steps.push_back({step_seconds, 1});
    // Read after the step was added, so it is the number of the step about to begin, counted from
    // 1.
    const long frame = replay_.frames();
    for (ReplayInput& a : actions_) {
        a.frame = frame;
        replay_.inputs.push_back(std::move(a));
    }
    actions_.clear();
    // The pointer events queued since the last step are the newest of the queue.
    const InputState& input = world.input();
    const uint64_t fresh = input.queued_total() - seen_;
    // The queue may hold fewer events than arrived: with 4 new and 3 still queued, only those 3
    // can be recorded.
    const size_t n = size_t(std::min<uint64_t>(fresh, input.queued_count()));
    for (size_t i = input.queued_count() - n; i < input.queued_count(); ++i) {
        const InputState::Event& e = input.queued(i);
        ReplayInput in;
        in.frame = frame;
        in.kind = e.kind == InputState::Event::down   ? ReplayInput::Kind::down
                  : e.kind == InputState::Event::move ? ReplayInput::Kind::move
                                                      : ReplayInput::Kind::up;
        if (in.kind != ReplayInput::Kind::up) in.value = e.pos;
        replay_.inputs.push_back(in);
    }
    seen_ = input.queued_total();
    if (input.back_queued()) replay_.inputs.push_back({frame, ReplayInput::Kind::back, {}, -1, {}});
    if (input.confirm_queued())
        replay_.inputs.push_back({frame, ReplayInput::Kind::confirm, {}, -1, {}});
    // The size is noted only when it changes; the starting size is in the replay's own screen
    // field.
    if (!(input.screen_size() == screen_)) {
        screen_ = input.screen_size();
        replay_.inputs.push_back({frame, ReplayInput::Kind::screen, screen_, -1, {}});
    }
    stepping_ = true;
}

Replay ReplayRecorder::finish(std::vector<ReplayValue> store, std::string summary) const {
    // Works on a copy, so recording can go on and finish can be called again.
    Replay r = replay_;
    r.store = std::move(store);
    // Sorting by key makes the saved order independent of the order in which the values were
    // handed in.
    std::sort(r.store.begin(), r.store.end(),
              [](const ReplayValue& a, const ReplayValue& b) { return a.key < b.key; });
    r.summary = std::move(summary);
    return r;
}

}  // namespace skv
