#pragma once
// Keyboard and gamepad focus on the buttons of an open popup: arrows and the d-pad move it,
// Enter and the pad's A press the focused button as a click would.

#include <array>
#include <cstddef>
#include <vector>

#include "common/game_object.hpp"
#include "common/math.hpp"
#include "common/mesh_data.hpp"
#include "common/ui_button.hpp"
#include "common/ui_image.hpp"

namespace skv {

class World;

class PopupFocus {
  public:
    enum class Move : unsigned char { previous, next, press };

    // From the events of a frame; a full queue drops the newest move.
    void queue(Move m);
    // Whether a popup with buttons was open at the last step: the arrows move the focus then.
    bool open() const { return open_; }
    // Before a world step: finds the buttons of the open popups (those on overlay canvases, in
    // reading order), applies the queued moves and marks the focused button.
    void apply(World& world);
    UiButton* focused() const { return focused_.get(); }

  private:
    void collect(World& world);
    void mark(UiButton* b);

    std::vector<UiButton*> buttons_;
    Handle<UiButton> focused_;
    Handle<UiImage> tinted_;
    Color tint_saved_;
    std::array<Move, 8> moves_{};
    size_t count_ = 0;
    bool open_ = false;
};

}  // namespace skv
