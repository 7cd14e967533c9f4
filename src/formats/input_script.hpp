#pragma once
// Frame-stamped input for headless runs, one event a line:
//
//   FRAME touch_down X Y     FRAME touch_move X Y     FRAME touch_up
//   FRAME swipe left|right|up|down                    FRAME back
//   FRAME press NAME         (clicks the active, interactable button whose object is NAME)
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

class World;

struct InputEvent {
    enum class Kind { touch_down, touch_move, touch_up, swipe, back, press };
    long frame = 0;
    Kind kind = Kind::back;
    Vec2 position;
    SwipeDirection direction = SwipeDirection::left;
    int line = 0;
    std::string name;  // the button of a press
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
    // Presses are skipped here.
    size_t feed(long frame, size_t next, InputState& input) const;
    // The same into a world's input, pressing its buttons; a press that finds no button
    // warns on stderr and the script goes on.
    size_t feed(long frame, size_t next, World& world) const;

    // Clicks the active, interactable button whose object has this name; false when the
    // world has none.
    static bool press(World& world, std::string_view name);

    static constexpr size_t kMaxNameBytes = 64;

  private:
    std::vector<InputEvent> events_;
};

}  // namespace skv
