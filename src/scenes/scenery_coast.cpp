// The coast: a sandy shore with palms, parasols and beach huts, sailing boats at sea.

#include "scenes/scenery_builder.hpp"

namespace skv {

namespace {
constexpr Color kTrunk{0.55f, 0.40f, 0.25f, 1};
constexpr Color kLeaf{0.18f, 0.55f, 0.22f, 1};
// The near-white entry must stay last: boats and huts pick from all four, while parasols use
// range_int(0, 2) to leave it out.
constexpr Color kStripes[] = {{0.90f, 0.20f, 0.20f, 1},
                              {0.15f, 0.45f, 0.85f, 1},
                              {0.98f, 0.80f, 0.15f, 1},
                              {0.95f, 0.95f, 0.95f, 1}};
}  // namespace

void SceneryBuilder::coast() {
    water({0.08f, 0.45f, 0.66f, 1}, {0.12f, 0.55f, 0.72f, 1});
    const float dir = look_.water_left ? -1.0f : 1.0f;
    const float z0 = lo_.z - 500, z1 = hi_.z + 500;

    // Surf along the shore and sailing boats out at sea.
    for (float z = z0; z < z1; z += 120) {
        Prop s{{water_edge_ + dir * 6, 0, z + 60}, 0, 1};
        box(s, "surf", {0.92f, 0.96f, 0.98f, 1}, {0, -0.15f, 0}, {6, 0.3f, 120});
    }
    // Boats need no land or road test: they start 60 units out, and even at size 1.6 the bow
    // reaches less than 23 from the origin.
    for (int i = 0; i < 14; ++i) {
        Prop b{{water_edge_ + dir * rnd_.range_float(60, 600), 0, rnd_.range_float(z0, z1)},
               rnd_.range_float(0, 360),
               rnd_.range_float(0.9f, 1.6f)};
        boat(b, kStripes[rnd_.range_int(0, 3)], true);
    }

    roadside(0.6f, [&](const TrackWaypoint& w, float side) {
        float off = rnd_.range_float(36, 110);
        Vec3 p = beside(w, side, off);
        int kind = rnd_.range_int(0, 9);
        if (kind < 5) {
            // Returning leaves only this roadside place empty; no other spot is tried.
            if (!clear_of_road(p, 6) || !on_land(p, 6)) return;
            // A palm: a leaning trunk of three pieces and a crown of leaves.
            Prop palm{p, rnd_.range_float(0, 360), rnd_.range_float(0.9f, 1.3f)};
            // The pieces stand at heights 2.5, 7.3 and 12.1, shifted by 0, 0.4 and 1.6 and tilted
            // 0, 5 and 10 degrees, which bends the trunk. Being 5 long but 4.8 apart, they overlap
            // a little.
            for (int i = 0; i < 3; ++i)
                put(palm, "palm", LowPolyModels::unit_cylinder(), kTrunk,
                    {0, 2.5f + float(i) * 4.8f, float(i) * float(i) * 0.4f}, {-float(i) * 5, 0, 0},
                    {1.3f - float(i) * 0.15f, 5, 1.3f - float(i) * 0.15f});
            // The crown uses the top piece's shift of 1.6, so the leaves meet over the bent trunk
            // and not over its foot.
            for (int l = 0; l < 6; ++l)
                put(palm, "palm", LowPolyModels::unit_box(), kLeaf, {0, 15.5f, 1.6f},
                    {-20, float(l) * 60, 0}, {1.6f, 0.3f, 9});
        } else if (kind < 8) {
            if (!clear_of_road(p, 4) || !on_land(p, 4)) return;
            Prop u{p, 0, 1};
            put(u, "parasol", LowPolyModels::unit_cylinder(), {0.9f, 0.9f, 0.9f, 1}, {0, 3, 0}, {},
                {0.3f, 6, 0.3f});
            put(u, "parasol", LowPolyModels::unit_cone(), kStripes[rnd_.range_int(0, 2)],
                {0, 5.6f, 0}, {}, {9, 1.8f, 9});
        } else {
            // The hut stands 16 further out than the place drawn above and gets a new jitter, so
            // it is this point that has to be tested.
            Vec3 q = beside(w, side, off + 16);
            if (!clear_of_road(q, 8) || !on_land(q, 8)) return;
            Prop h{q, w.heading, 1};
            box(h, "beach_hut", kStripes[rnd_.range_int(0, 3)], {0, 3.5f, 0}, {8, 7, 8});
            // The roof starts at 7, the top of the walls (3.5 + 3.5), and is wider than they are,
            // 12 against 8.
            put(h, "beach_hut", LowPolyModels::unit_cone(), {0.75f, 0.30f, 0.20f, 1}, {0, 7, 0},
                {0, 45, 0}, {12, 4, 12});
        }
    });
}

}  // namespace skv
