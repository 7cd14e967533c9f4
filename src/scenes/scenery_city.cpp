// The city: towers with lit windows in blocks along the road, street lamps and plane trees.

#include <algorithm>
#include <cmath>

#include "scenes/scenery_builder.hpp"

namespace skv {

namespace {
// Picked by range_int(0, 4) in two places below; a change in the number of colours needs those
// bounds changed too.
constexpr Color kWalls[] = {{0.72f, 0.74f, 0.78f, 1},
                            {0.82f, 0.76f, 0.66f, 1},
                            {0.58f, 0.62f, 0.70f, 1},
                            {0.86f, 0.84f, 0.80f, 1},
                            {0.66f, 0.52f, 0.46f, 1}};
}  // namespace

void SceneryBuilder::city() {
    roadside(0.9f, [&](const TrackWaypoint& w, float side) {
        // 0 to 5 gives a tower, 6 or 7 a lamp post and the rest a tree. A place that fails its
        // road test stays empty.
        int kind = rnd_.range_int(0, 9);
        if (kind < 6) {
            Vec3 size{rnd_.range_float(20, 34), rnd_.range_float(30, 120),
                      rnd_.range_float(20, 34)};
            Vec3 q = beside(w, side, rnd_.range_float(60, 90), 4);
            // Just over half the diagonal of a square on the longer side, so the circle covers the
            // footprint at any yaw: 34 by 34 has a half diagonal of 24.04 and gets 24.48.
            float r = 0.72f * std::max(size.x, size.z);
            if (clear_of_road(q, r))
                building({q, w.heading, 1}, size, kWalls[rnd_.range_int(0, 4)], true);
        } else if (kind < 8) {
            Vec3 q = beside(w, side, 30, 2);
            // The quarter turn points the lamp's arm back over the road from either side.
            if (clear_of_road(q, 1)) lamp_post({q, w.heading + (side < 0 ? 90.0f : -90.0f), 1});
        } else {
            Vec3 q = beside(w, side, 36, 6);
            if (clear_of_road(q, 4)) tree({q, 0, 0.7f});
        }
    });
    // The skyline beyond the blocks.
    Vec3 mid{(lo_.x + hi_.x) * 0.5f, 0, (lo_.z + hi_.z) * 0.5f};
    float reach = 0.5f * std::max(hi_.x - lo_.x, hi_.z - lo_.z);
    for (int i = 0; i < 40; ++i) {
        // Even steps of 9 degrees; only the distance varies.
        float a = 6.2831853f * float(i) / 40;
        float dist = reach + rnd_.range_float(350, 700);
        Vec3 at = mid + Vec3{std::sin(a) * dist, 0, std::cos(a) * dist};
        Vec3 size{rnd_.range_float(40, 70), rnd_.range_float(90, 260), rnd_.range_float(40, 70)};
        building({at, rnd_.range_float(0, 90), 1}, size, kWalls[rnd_.range_int(0, 4)], true);
    }
}

}  // namespace skv
