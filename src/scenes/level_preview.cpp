/*
 * Draws a level's track as a square map by stamping round discs along points of its centre line.
 * centre_line supplies the points, frame_of fits them to the picture, and Canvas2d turns discs
 * into the pixels that draw returns as a shared, read-only texture. to_pixel repeats the same
 * points and the same fit, so its answers match the drawn map. Nothing is kept between calls.
 */
#include "scenes/level_preview.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formats/track_layout.hpp"

namespace skv {

namespace {

constexpr float kMargin = 24;  // pixels round the track
constexpr float kRoadHalf = 7, kLineHalf = 1.2f, kEdgeHalf = 8.5f;

struct Frame {
    float min_x = 0, min_z = 0, scale = 1, off_x = 0, off_y = 0;
};

// Uses one scale for both axes, so the track keeps its shape, and centres it. A track 416 wide and
// 208 deep gives scale 208 / 416 = 0.5, off_x 24 and off_y 76. An empty list gives the default
// frame.
Frame frame_of(const std::vector<Vec3>& pts) {
    Frame f;
    if (pts.empty()) return f;
    float max_x = pts[0].x, max_z = pts[0].z;
    f.min_x = pts[0].x;
    f.min_z = pts[0].z;
    for (const Vec3& p : pts) {
        f.min_x = std::min(f.min_x, p.x);
        f.min_z = std::min(f.min_z, p.z);
        max_x = std::max(max_x, p.x);
        max_z = std::max(max_z, p.z);
    }
    // At least 1, so a single point can't cause a division by zero.
    float span = std::max({max_x - f.min_x, max_z - f.min_z, 1.0f});
    f.scale = (float(LevelPreview::kSize) - 2 * kMargin) / span;
    f.off_x = (float(LevelPreview::kSize) - (max_x - f.min_x) * f.scale) / 2;
    f.off_y = (float(LevelPreview::kSize) - (max_z - f.min_z) * f.scale) / 2;
    return f;
}

struct Canvas2d {
    TextureData t;
    void put(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= t.width || y >= t.height) return;
        uint8_t* p = &t.rgba[size_t(y * t.width + x) * 4];
        p[0] = uint8_t(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
        p[1] = uint8_t(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
        p[2] = uint8_t(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
        p[3] = 255;
    }
    void disc(float cx, float cy, float r, Color c) {
        for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
            for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
                float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
                if (dx * dx + dy * dy <= r * r) put(x, y, c);
            }
    }
};

// Falls back to the stored waypoints when the layout yields no samples; the result can still be
// empty.
std::vector<Vec3> centre_line(const LevelSettings& level) {
    TrackLayout layout(level.segments);
    std::vector<Vec3> pts = layout.sample(4, level.closed);
    if (pts.empty())
        for (const TrackWaypoint& w : level.waypoints) pts.push_back(w.position);
    return pts;
}

}  // namespace

// Has to use the same mapping as px in draw, flip of z included. The whole track is sampled again
// on each call.
LevelPreview::Pixel LevelPreview::to_pixel(const LevelSettings& level, Vec3 p) {
    Frame f = frame_of(centre_line(level));
    // North (+z) is up; x grows to the right.
    return {int(f.off_x + (p.x - f.min_x) * f.scale),
            int(float(kSize) - (f.off_y + (p.z - f.min_z) * f.scale))};
}

TextureRef LevelPreview::draw(const LevelSettings& level) {
    Canvas2d c;
    c.t.name = "level_preview_" + std::to_string(level.number);
    c.t.width = c.t.height = kSize;
    c.t.rgba.resize(size_t(kSize * kSize) * 4);
    // Ground: a soft vignette over a faint grid.
    constexpr int kMiddle = kSize / 2;  // the pixel at the centre
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float dx = float(x - kMiddle) / kSize, dy = float(y - kMiddle) / kSize;
            // In the corner (0, 0) both offsets are -0.5, so shade is 1 - 0.9 * 0.5 = 0.55.
            float shade = 1.0f - 0.9f * (dx * dx + dy * dy);
            bool grid = x % 32 == 0 || y % 32 == 0;
            Color g = kGround;
            float k = shade * (grid ? 1.25f : 1.0f);
            c.put(x, y, {g.r * k, g.g * k, g.b * k, 1});
        }
    std::vector<Vec3> pts = centre_line(level);
    Frame f = frame_of(pts);
    auto px = [&](Vec3 p) {
        return std::pair<float, float>{f.off_x + (p.x - f.min_x) * f.scale,
                                       float(kSize) - (f.off_y + (p.z - f.min_z) * f.scale)};
    };
    // Kerb, asphalt, then the centre line, each stamped along the whole track.
    const Color kerb{0.92f, 0.92f, 0.88f, 1}, line{0.95f, 0.95f, 0.95f, 1};
    // Each layer covers the whole track before the next starts; in one shared loop, later kerb
    // discs would paint over asphalt already laid.
    for (const Vec3& p : pts) {
        auto [x, y] = px(p);
        c.disc(x, y, kEdgeHalf, kerb);
    }
    for (const Vec3& p : pts) {
        auto [x, y] = px(p);
        c.disc(x, y, kRoadHalf, kRoad);
    }
    // Makes dashes: points 0 to 2 are drawn, 3 to 5 skipped, 6 to 8 drawn.
    for (size_t i = 0; i < pts.size(); ++i)
        if ((i / 3) % 2 == 0) {
            auto [x, y] = px(pts[i]);
            c.disc(x, y, kLineHalf, line);
        }
    // The start: a bright bar across the road and a dot on it.
    if (!pts.empty()) {
        auto [x, y] = px(pts[0]);
        // Radius 9 also covers the kerb's 8.5, and coming last keeps it on top.
        c.disc(x, y, kRoadHalf + 2, kStart);
        c.disc(x, y, 3, {0.1f, 0.1f, 0.1f, 1});
    }
    return std::make_shared<const TextureData>(std::move(c.t));
}

}  // namespace skv
