#pragma once
// The root of a UI tree; scales reference pixels to the screen.

#include "common/component.hpp"
#include "common/math.hpp"

namespace skv {

class Canvas : public Component {
  public:
    static constexpr ComponentKind kind_id = ComponentKind::canvas;
    Canvas() : Component(kind_id) {}

    Vec2 reference_resolution{1280, 720};
    // 0: match the width, 1: match the height, between: blend (logarithmic).
    float match_width_or_height = 0.5f;
    int sort_order = 0;

    float scale_factor(Vec2 screen) const;
};

}  // namespace skv
