#include "art/road_texture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace skv {

namespace {

// A small deterministic hash for the asphalt's grain, in [0, 1).
float grain(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffu) / 65536.0f;
}

}  // namespace

TextureRef make_road_texture(int size) {
    size = std::max(size, 32);
    TextureData t = blank_texture("road", size, size);
    // Across the texture (u) runs the road's width of 44 units; lanes sit at -14.5, 0 and
    // +14.5, so the lane lines lie at about +-7.25 and the edge lines near the shoulders.
    constexpr float kRoadWidth = 44.0f;
    constexpr float kLaneLine = 7.25f, kEdgeLine = 20.5f, kLineHalf = 0.35f, kShoulder = 21.3f;
    const Color asphalt{0.22f, 0.23f, 0.25f, 1}, shoulder{0.30f, 0.29f, 0.27f, 1};
    const uint8_t paint[4] = {channel_byte(0.93f), channel_byte(0.93f), channel_byte(0.90f),
                              channel_byte(1)};
    // What each column shows: its ground (asphalt or shoulder), and whether a line runs there.
    enum Column : uint8_t { ground, lane_line, edge_line };
    std::vector<Column> column(static_cast<size_t>(size));
    std::vector<Color> base(static_cast<size_t>(size));
    for (int x = 0; x < size; ++x) {
        float across = (float(x) + 0.5f) / float(size) * kRoadWidth - kRoadWidth * 0.5f;
        float a = std::fabs(across);
        base[size_t(x)] = a > kShoulder ? shoulder : asphalt;
        column[size_t(x)] = std::fabs(a - kEdgeLine) <= kLineHalf   ? edge_line
                            : std::fabs(a - kLaneLine) <= kLineHalf ? lane_line
                                                                    : ground;
    }
    for (int y = 0; y < size; ++y) {
        // The lane lines are dashed: painted on the first half of each repeat.
        bool dash = y < size / 2;
        uint8_t* row = &t.rgba[size_t(y) * size_t(size) * 4];
        for (int x = 0; x < size; ++x) {
            uint8_t* p = row + size_t(x) * 4;
            Column k = column[size_t(x)];
            if (k == edge_line || (k == lane_line && dash)) {
                p[0] = paint[0];
                p[1] = paint[1];
                p[2] = paint[2];
                p[3] = paint[3];
                continue;
            }
            // Grain in the ground.
            const Color& c = base[size_t(x)];
            float g = (grain(x, y) - 0.5f) * 0.05f;
            p[0] = channel_byte(c.r + g);
            p[1] = channel_byte(c.g + g);
            p[2] = channel_byte(c.b + g);
            p[3] = 255;
        }
    }
    return std::make_shared<const TextureData>(std::move(t));
}

}  // namespace skv
