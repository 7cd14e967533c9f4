#pragma once
// The first-touch state that components read, fed by the platform, bots, scripts and tests.
//
// Feeders queue raw pointer events at any time; at the start of each frame the world turns
// them into this frame's touch: began on the frame of the press, moved on a frame whose
// events changed the position, stationary otherwise, ended on the frame of the release
// (one frame after the last move when both arrive together), and no touch after that.

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/math.hpp"

namespace skv {

enum class TouchPhase { began, moved, stationary, ended, canceled };
enum class SwipeDirection { left, right, up, down };

struct Touch {
    int finger_id = 0;
    Vec2 position;
    Vec2 delta_position;
    TouchPhase phase = TouchPhase::ended;
};

class InputState {
  public:
    // Pixel length of the swipes made by keys and gamepad buttons.
    static constexpr float kKeySwipeLength = 200.0f;

    // Feeding.
    void pointer_down(Vec2 p) { push({Event::down, p}); }
    void pointer_move(Vec2 p) { push({Event::move, p}); }
    void pointer_up() { push({Event::up, {}}); }
    void press_back() { back_queued_ = true; }
    // Enter or the gamepad's A.
    void press_confirm() { confirm_queued_ = true; }
    // A whole gesture: press at the screen's centre, move by the length, release.
    void queue_swipe(SwipeDirection d, float length = kKeySwipeLength);
    void set_screen_size(Vec2 s) { screen_size_ = s; }
    // While something over the whole screen holds the back key, a press reaches only it.
    void hold_back(bool held) { back_held_ = held; }

    // Frame step 1.
    void begin_frame();

    // Reading.
    int touch_count() const { return touching_ ? 1 : 0; }
    const Touch& touch() const { return touch_; }
    bool back_pressed() const { return back_; }
    bool held_back_pressed() const { return held_back_; }
    bool confirm_pressed() const { return confirm_; }
    Vec2 screen_size() const { return screen_size_; }
    bool idle() const { return count_ == 0 && !touching_; }

    // For recorders: the pointer events waiting for the next frame (oldest first), how many
    // were ever queued, and the presses waiting for it.
    struct Event {
        enum Kind { down, move, up } kind;
        Vec2 pos;
    };
    uint64_t queued_total() const { return queued_total_; }
    size_t queued_count() const { return count_; }
    const Event& queued(size_t i) const { return events_[(head_ + i) % events_.size()]; }
    bool back_queued() const { return back_queued_; }
    bool confirm_queued() const { return confirm_queued_; }

  private:
    void push(Event e);
    bool pop(Event& e);
    const Event* peek() const { return count_ ? &events_[head_] : nullptr; }

    std::array<Event, 256> events_{};
    size_t head_ = 0, count_ = 0;
    uint64_t queued_total_ = 0;
    Touch touch_;
    bool touching_ = false;
    bool back_ = false, back_queued_ = false, back_held_ = false, held_back_ = false;
    bool confirm_ = false, confirm_queued_ = false;
    Vec2 screen_size_{1280, 720};
};

}  // namespace skv
