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
    std::vector<float> wear(static_cast<size_t>(size));
    for (int x = 0; x < size; ++x) {
        float across = (float(x) + 0.5f) / float(size) * kRoadWidth - kRoadWidth * 0.5f;
        float w = 0;
        for (float lane : {-14.5f, 0.0f, 14.5f})
            for (float track : {-2.6f, 2.6f}) {
                float d = std::fabs(across - lane - track) / 1.6f;
                w = std::max(w, d < 1 ? 1 - d * d : 0.0f);
            }
        wear[size_t(x)] = 0.03f * w;
    }
    // A patch of 8 x 8 per repeat is mended (darker) one time in five.
    auto patch = [](int px, int py) { return grain(px + 1000, py + 1000) > 0.8f ? 1.0f : 0.0f; };
    for (int y = 0; y < size; ++y) {
        // The lane lines are dashed: painted on the first half of each repeat.
        bool dash = y < size / 2;
        uint8_t* row = &t.rgba[size_t(y) * size_t(size) * 4];
        for (int x = 0; x < size; ++x) {
            uint8_t* p = row + size_t(x) * 4;
            Column k = column[size_t(x)];
            if (k == edge_line || (k == lane_line && dash)) {
                // Worn paint: a few specks of the asphalt showing through.
                const int worn = grain(x + 7, y + 3) > 0.9f ? 30 : 0;
                p[0] = uint8_t(paint[0] - worn);
                p[1] = uint8_t(paint[1] - worn);
                p[2] = uint8_t(paint[2] - worn);
                p[3] = paint[3];
                continue;
            }
            // Grain in the ground, darker where the wheels run (a band each side of every
            // lane's middle) and in soft patches of mended asphalt.
            const Color& c = base[size_t(x)];
            float g = (grain(x, y) - 0.5f) * 0.05f - wear[size_t(x)] -
                      0.012f * patch(x * 8 / size, y * 8 / size);
            p[0] = channel_byte(c.r + g);
            p[1] = channel_byte(c.g + g);
            p[2] = channel_byte(c.b + g);
            p[3] = 255;
        }
    }
    return std::make_shared<const TextureData>(std::move(t));
}

}  // namespace skv
