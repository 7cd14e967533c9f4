#pragma once
// Frame-stamped input for headless runs, one event a line:
//
//   FRAME touch_down X Y     FRAME touch_move X Y     FRAME touch_up
//   FRAME swipe left|right|up|down                    FRAME back
//
// X and Y are screen pixels (origin bottom left). '#' starts a comment; blank lines are
// fine; frames never decrease. The events of frame F are fed to the input state before
// the world's step that makes frame F (the first step is frame 1; frame 0 counts as 1).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/input_state.hpp"

namespace skv {

struct InputEvent {
    enum class Kind { touch_down, touch_move, touch_up, swipe, back };
    long frame = 0;
    Kind kind = Kind::back;
    Vec2 position;
    SwipeDirection direction = SwipeDirection::left;
    int line = 0;
};

class InputScript {
  public:
    static constexpr size_t kMaxBytes = 16u << 20;
    static constexpr long kMaxFrame = 100'000'000;
    static constexpr float kMaxCoordinate = 100'000;

    // Parses a script; on a bad line returns false with "NAME:LINE: ..." in `error`.
    static bool parse(std::string_view text, std::string_view name, InputScript& out,
                      std::string& error);
    static bool load(const std::string& path, InputScript& out, std::string& error);

    const std::vector<InputEvent>& events() const { return events_; }
    bool empty() const { return events_.empty(); }

    // Feeds the events from index `next` whose frame is at most `frame`; returns the index of
    // the first event not fed.
    size_t feed(long frame, size_t next, InputState& input) const;

  private:
    std::vector<InputEvent> events_;
};

}  // namespace skv
