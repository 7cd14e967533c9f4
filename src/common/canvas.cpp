/*
 * Blends the width and height ratios in log space, so ratios 2 and 0.5 at an even match give 1,
 * not 1.25.
 */
#include "common/canvas.hpp"

#include <cmath>

namespace skv {

float Canvas::scale_factor(Vec2 screen) const {
    if (reference_resolution.x <= 0 || reference_resolution.y <= 0 || screen.x <= 0 ||
        screen.y <= 0)
        return 1;
    float lw = std::log2(screen.x / reference_resolution.x);
    float lh = std::log2(screen.y / reference_resolution.y);
    return std::exp2(lw + (lh - lw) * clamp01(match_width_or_height));
}

}  // namespace skv
