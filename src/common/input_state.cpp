/*
 * Queues pointer events in a ring and plays them out as one touch, one phase per begin_frame.
 * Presses of back and confirm are latched there for a single frame, so begin_frame must run once
 * per frame before anything reads the state.
 */
#include "common/input_state.hpp"

namespace skv {

void InputState::push(Event e) {
    if (count_ == events_.size()) {  // full: the oldest event gives way
        head_ = (head_ + 1) % events_.size();
        --count_;
    }
    // With head_ at 3 and a full ring of 256, head_ has become 4 and count_ 255, so the new event
    // lands in slot 3, the one just given up.
    events_[(head_ + count_) % events_.size()] = e;
    ++count_;
    ++queued_total_;
}

bool InputState::pop(Event& e) {
    if (!count_) return false;
    e = events_[head_];
    head_ = (head_ + 1) % events_.size();
    --count_;
    return true;
}

void InputState::queue_swipe(SwipeDirection d, float length) {
    Vec2 c = screen_size_ * 0.5f;
    Vec2 dir = d == SwipeDirection::left    ? Vec2{-1, 0}
               : d == SwipeDirection::right ? Vec2{1, 0}
               : d == SwipeDirection::up    ? Vec2{0, 1}
                                            : Vec2{0, -1};
    // All three are queued at once; with no touch under way and a nonzero length, begin_frame
    // spreads them over three frames as began, moved and ended.
    pointer_down(c);
    pointer_move(c + dir * length);
    pointer_up();
}

void InputState::begin_frame() {
    back_ = back_queued_ && !back_held_;
    held_back_ = back_queued_ && back_held_;
    back_queued_ = false;
    confirm_ = confirm_queued_;
    confirm_queued_ = false;
    Event e{};
    if (touching_ && (touch_.phase == TouchPhase::ended || touch_.phase == TouchPhase::canceled))
        touching_ = false;
    if (!touching_) {
        // Stray moves and releases without a press are dropped.
        while (pop(e))
            if (e.kind == Event::down) {
                touching_ = true;
                touch_.position = e.pos;
                touch_.delta_position = {};
                touch_.phase = TouchPhase::began;
                return;
            }
        return;
    }
    Vec2 before = touch_.position;
    bool moved = false;
    while (const Event* next = peek()) {
        if (next->kind != Event::move) break;
        pop(e);
        touch_.position = e.pos;
        moved = true;
    }
    touch_.delta_position = touch_.position - before;
    // Moves that end where they began do not count, so a release waiting behind them is taken in
    // this same frame.
    if (moved && !(touch_.delta_position == Vec2{})) {
        touch_.phase = TouchPhase::moved;
        return;
    }
    if (const Event* next = peek(); next && next->kind != Event::move) {
        pop(e);  // a release, or a press while pressed, ends the touch
        touch_.phase = TouchPhase::ended;
        return;
    }
    touch_.phase = TouchPhase::stationary;
}

}  // namespace skv
