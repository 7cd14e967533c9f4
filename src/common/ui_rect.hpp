#pragma once
// The rectangle of a UI element, laid out against its parent's rectangle.
//
// Anchors are fractions of the parent rectangle (0,0 bottom left, 1,1 top right); the
// element's pivot sits at the anchor point plus `anchored_position`; with anchors apart the
// element stretches and `size` is added to the anchored span. Units are reference pixels of
// the canvas, scaled to the screen by the canvas. A rectangle may carry a second placement
// for screens taller than wide.

#include <optional>

#include "common/component.hpp"
#include "common/math.hpp"

namespace skv {

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;  // pixels, origin bottom left
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// Where a rectangle hangs in its parent and by which point.
struct UiPlacement {
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchored_position;
    Vec2 size{100, 100};
    bool operator==(const UiPlacement&) const = default;
};

class UiRect : public Component {
  public:
    static constexpr ComponentKind kind_id = ComponentKind::ui_rect;
    UiRect() : Component(kind_id) {}

    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchored_position;
    Vec2 size{100, 100};
    // The placement on screens taller than wide; none: the one above serves both.
    std::optional<UiPlacement> portrait;

    void place(const UiPlacement& p) {
        anchor_min = p.anchor_min;
        anchor_max = p.anchor_max;
        pivot = p.pivot;
        anchored_position = p.anchored_position;
        size = p.size;
    }

    // The element's rectangle on a screen of the given size (walks up to the canvas).
    ScreenRect screen_rect(Vec2 screen) const;
};

}  // namespace skv
