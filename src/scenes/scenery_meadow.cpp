// The meadow: trees, rocks and a few houses on grass.

#include "scenes/scenery_builder.hpp"

namespace skv {

// Kinds 0 to 5 become trees, 6 and 7 rocks, and the rest houses. A spot too close to the road is
// left empty rather than tried again.
void SceneryBuilder::meadow() {
    const Color walls[] = {{0.85f, 0.80f, 0.70f, 1},
                           {0.70f, 0.75f, 0.82f, 1},
                           {0.88f, 0.70f, 0.55f, 1},
                           {0.78f, 0.78f, 0.74f, 1}};
    roadside(0.75f, [&](const TrackWaypoint& w, float side) {
        float off = rnd_.range_float(38, 130);
        int kind = rnd_.range_int(0, 9);
        if (kind < 6) {
            Vec3 p = beside(w, side, off);
            float s = rnd_.range_float(0.8f, 1.4f);
            // The clearance grows with the tree: 3.2 at scale 0.8 and 5.6 at scale 1.4.
            if (clear_of_road(p, 4 * s)) tree({p, 0, s});
        } else if (kind < 8) {
            Vec3 p = beside(w, side, off);
            float s = rnd_.range_float(2, 5);
            if (clear_of_road(p, 1.6f * s)) rock({p, rnd_.range_float(0, 360), s});
        } else {
            Vec3 size{rnd_.range_float(12, 24), rnd_.range_float(10, 36), rnd_.range_float(12, 24)};
            Vec3 q = beside(w, side, off + 30);
            const Color& c = walls[rnd_.range_int(0, 3)];
            // The radius exceeds the half diagonal of the floor plan: a 24 by 24 house needs about
            // 17 and gets 18.
            if (clear_of_road(q, 0.75f * std::max(size.x, size.z)))
                building({q, w.heading, 1}, size, c, false);
        }
    });
}

}  // namespace skv
