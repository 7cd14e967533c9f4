// The desert: red mesas on the horizon, dunes, cacti and sun-bleached rocks.

#include <algorithm>
#include <cmath>

#include "scenes/scenery_builder.hpp"

namespace skv {

namespace {
constexpr Color kCactus{0.30f, 0.52f, 0.28f, 1};
constexpr Color kMesa[] = {{0.72f, 0.36f, 0.22f, 1}, {0.82f, 0.50f, 0.30f, 1}};
constexpr Color kDune{0.90f, 0.74f, 0.50f, 1};
}  // namespace

// Two passes: a ring of mesas past the edges of the track's bounds, then props along the road. The
// lambda draws a distance and a kind for each spot and picks a cactus, dune or rock from them.
void SceneryBuilder::desert() {
    Vec3 mid{(lo_.x + hi_.x) * 0.5f, 0, (lo_.z + hi_.z) * 0.5f};
    // Half the longer side, so the ring suits long and wide tracks alike. Bounds of 1000 by 600
    // give a reach of 500, and mesas stand 950 to 1400 from the middle.
    float reach = 0.5f * std::max(hi_.x - lo_.x, hi_.z - lo_.z);
    for (int i = 0; i < 14; ++i) {
        // The jitter is at most 0.3 of a step either way, so neighbours stay at least 0.4 of a
        // step apart, about 10 degrees.
        float a = 6.2831853f * (float(i) + rnd_.range_float(-0.3f, 0.3f)) / 14;
        float dist = reach + rnd_.range_float(450, 900);
        Prop m{mid + Vec3{std::sin(a) * dist, 0, std::cos(a) * dist}, rnd_.range_float(0, 360), 1};
        float w = rnd_.range_float(120, 260), h = rnd_.range_float(50, 120);
        // Three layers stacked from the ground. A height of 90 puts their centres at 15, 45 and
        // 75, and the width shrinks by 8 percent of w per layer.
        for (int l = 0; l < 3; ++l)
            put(m, "mesa", LowPolyModels::unit_cylinder(), kMesa[l % 2],
                {0, h * (float(l) + 0.5f) / 3, 0}, {},
                {w * (1 - 0.08f * float(l)), h / 3, w * 0.7f});
    }
    roadside(0.6f, [&](const TrackWaypoint& w, float side) {
        float off = rnd_.range_float(36, 140);
        Vec3 p = beside(w, side, off);
        int kind = rnd_.range_int(0, 9);
        if (kind < 4) {
            // Leaves only the lambda, so this spot stays empty and the walk along the road goes
            // on.
            if (!clear_of_road(p, 4)) return;
            Prop c{p, rnd_.range_float(0, 360), rnd_.range_float(0.8f, 1.4f)};
            put(c, "cactus", LowPolyModels::unit_cylinder(), kCactus, {0, 5, 0}, {},
                {1.6f, 10, 1.6f});
            // The quarter turn about z lays the cylinder on its side as an arm; the next one
            // stands upright near its outer end.
            put(c, "cactus", LowPolyModels::unit_cylinder(), kCactus, {1.8f, 4, 0}, {0, 0, 90},
                {1, 2.4f, 1});
            put(c, "cactus", LowPolyModels::unit_cylinder(), kCactus, {2.6f, 6, 0}, {}, {1, 4, 1});
            put(c, "cactus", LowPolyModels::unit_cylinder(), kCactus, {-1.6f, 6, 0}, {0, 0, 90},
                {0.9f, 2, 0.9f});
            put(c, "cactus", LowPolyModels::unit_cylinder(), kCactus, {-2.3f, 7.5f, 0}, {},
                {0.9f, 3, 0.9f});
        } else if (kind < 7) {
            float s = rnd_.range_float(12, 30);
            // The clearance s is half the dune's longest side: s = 20 gives a mound of 40 by 7 by
            // 20.
            if (clear_of_road(p, s))
                put({p, rnd_.range_float(0, 360), 1}, "dune", LowPolyModels::unit_sphere(), kDune,
                    {}, {}, {s * 2, s * 0.35f, s});
        } else {
            float s = rnd_.range_float(2, 6);
            if (clear_of_road(p, 1.6f * s)) rock({p, rnd_.range_float(0, 360), s});
        }
    });
}

}  // namespace skv
