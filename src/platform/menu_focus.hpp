#pragma once
// Keyboard and gamepad focus on the buttons of menus and popups: arrows (or the d-pad) move
// the focus to the nearest shown button that way, Enter (or the pad's A) presses it, and a
// frame drawn over the screen marks it. Active while no race runs, while a race stands, or
// while its revive offer is open.

#include <array>
#include <cstddef>

#include "common/game_object.hpp"
#include "common/ui_button.hpp"

namespace skv {

class World;
class UiImage;

class MenuFocus {
  public:
    enum class Nav : unsigned char { left, right, up, down, press };
    static constexpr int kSortOrder = 900;  // over the game's canvases, under the notices

    // Queues a key or pad press for the next step (a full queue drops the newest).
    void queue(Nav n);
    size_t pending() const { return count_; }
    // Before a world step: moves the focus or presses the focused button for the queued
    // presses; they are dropped while a race runs.
    void apply(World& world);
    // After a step: keeps the frame on the focused button, hidden when there is none.
    void update(World& world);
    UiButton* focused() const { return focused_.get(); }

    // True while the buttons are what the keys work: no race, a race that stands, or a
    // race's open revive offer.
    static bool navigating(World& world);
    // The shown, pressable button nearest `from` in a direction; with no `from`, the
    // largest one (a screen's main button).
    static UiButton* next(World& world, const UiButton* from, Nav direction);

  private:
    void build(World& world);

    std::array<Nav, 16> queue_{};
    size_t head_ = 0, count_ = 0;
    Handle<UiButton> focused_;
    Handle<GameObject> frame_;
};

}  // namespace skv
