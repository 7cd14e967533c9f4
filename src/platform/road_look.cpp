/*
 * Computes the road texture's colour for one texel at a time: paint is tested first and stays
 * flat, while the ground gets grain.
 */
#include "platform/road_look.hpp"

#include <cmath>

namespace skv {

float RoadLook::grain(uint32_t x, uint32_t y) {
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffu) / 65536.0f;
}

Color RoadLook::texel(int x, int y, int size) const {
    const float across = (float(x) + 0.5f) / float(size) * width - width * 0.5f;
    const float a = std::fabs(across);
    const bool dash = y < size / 2;
    if (std::fabs(a - edge_line) <= line_half || (dash && std::fabs(a - lane_line) <= line_half))
        return paint;
    const Color c = a > shoulder ? shoulder_color : asphalt;
    // Centred on zero: an amount of 0.05 shifts all three channels alike, by -0.025 to just under
    // 0.025.
    const float g = (grain(uint32_t(x), uint32_t(y)) - 0.5f) * grain_amount;
    return {c.r + g, c.g + g, c.b + g, c.a};
}

}  // namespace skv
