// The harbour: a quay with cranes, containers and warehouses, boats on the water, a
// lighthouse at the end of the pier.

#include <algorithm>

#include "scenes/scenery_builder.hpp"

namespace skv {

namespace {
constexpr Color kQuay{0.62f, 0.60f, 0.56f, 1};
constexpr Color kBollard{0.15f, 0.15f, 0.16f, 1};
// Shared by the container stacks and the warehouses. The draws below pass range_int(0, 4), so that
// bound has to change together with the number of colours here.
constexpr Color kContainers[] = {{0.80f, 0.22f, 0.16f, 1},
                                 {0.16f, 0.42f, 0.72f, 1},
                                 {0.95f, 0.62f, 0.10f, 1},
                                 {0.20f, 0.58f, 0.36f, 1},
                                 {0.85f, 0.85f, 0.82f, 1}};
constexpr Color kHulls[] = {{0.75f, 0.15f, 0.12f, 1},
                            {0.12f, 0.22f, 0.45f, 1},
                            {0.92f, 0.92f, 0.90f, 1},
                            {0.18f, 0.45f, 0.30f, 1}};
}  // namespace

void SceneryBuilder::harbour() {
    water({0.10f, 0.33f, 0.52f, 1}, {0.13f, 0.38f, 0.58f, 1});
    // Offsets across the shore are multiplied by dir, so one set of numbers serves both sides:
    // with the water on the left, a boat 50 out stands at water_edge_ - 50.
    const float dir = look_.water_left ? -1.0f : 1.0f;  // from the land toward the water
    const float z0 = lo_.z - 500, z1 = hi_.z + 500;

    // The quay wall along the shore, with bollards.
    for (float z = z0; z < z1; z += 200) {
        Prop q{{water_edge_, 0, z + 100}, 0, 1};
        box(q, "quay", kQuay, {-dir * 3, 0.6f, 0}, {6, 1.6f, 200});
        // Stops at 80 either side of the centre, which keeps the spacing of 40 across the joint:
        // the next piece's first bollard is at 200 - 80 = 120.
        for (float b = -80; b <= 80; b += 40)
            put(q, "quay", LowPolyModels::unit_cylinder(), kBollard, {-dir * 2, 2, b}, {},
                {1, 1.4f, 1});
    }
    // Cranes standing on the quay, their booms over the water.
    for (float z = lo_.z - 100; z < hi_.z + 100; z += 260) {
        Prop c{{water_edge_ - dir * 14, 0, z}, 0, 1};
        Color yellow{0.95f, 0.72f, 0.10f, 1};
        for (float lx : {-5.0f, 5.0f})
            for (float lz : {-5.0f, 5.0f}) box(c, "crane", yellow, {lx, 16, lz}, {1.4f, 32, 1.4f});
        box(c, "crane", yellow, {0, 32, 0}, {12, 3, 12});
        // The boom is 60 long and centred 20 toward the water, so it reaches 20 behind the crane's
        // centre and 40 in front of it, where the thin dark box hangs from its tip.
        box(c, "crane", {0.85f, 0.25f, 0.15f, 1}, {dir * 20, 38, 0}, {60, 2.5f, 3});
        box(c, "crane", {0.30f, 0.30f, 0.32f, 1}, {0, 36, 0}, {6, 5, 6});
        box(c, "crane", {0.20f, 0.20f, 0.20f, 1}, {dir * 40, 30, 0}, {0.4f, 16, 0.4f});
    }
    // Boats on the water, moored along the quay and out at sea.
    for (float z = z0; z < z1; z += rnd_.range_float(70, 140)) {
        float out = rnd_.range_float(30, 80);
        Prop b{
            {water_edge_ + dir * out, 0, z}, rnd_.range_float(-10, 10), rnd_.range_float(1, 1.8f)};
        boat(b, kHulls[rnd_.range_int(0, 3)], rnd_.value() < 0.4f);
    }
    for (int i = 0; i < 8; ++i) {
        Prop b{{water_edge_ + dir * rnd_.range_float(200, 700), 0, rnd_.range_float(z0, z1)},
               rnd_.range_float(0, 360),
               rnd_.range_float(1.5f, 3)};
        boat(b, kHulls[rnd_.range_int(0, 3)], i % 2 == 0);
    }
    // The lighthouse at the far end of the pier.
    Prop l{{water_edge_ + dir * 40, 0, z1 - 200}, 0, 1};
    // Centred 20 back toward the shore and 44 long, the pier runs from 2 inland of the water edge
    // to 2 beyond the tower's centre.
    box(l, "lighthouse", kQuay, {-dir * 20, 0.6f, 0}, {44, 1.6f, 10});
    // Band centres rise by the band height, 4, 12, 20, 28, 36, and the width tapers from 9 to 5.8;
    // even bands are red, odd ones white.
    for (int i = 0; i < 5; ++i)
        put(l, "lighthouse", LowPolyModels::unit_cylinder(),
            i % 2 ? Color{0.95f, 0.95f, 0.93f, 1} : Color{0.85f, 0.15f, 0.12f, 1},
            {0, 4 + float(i) * 8, 0}, {}, {9 - float(i) * 0.8f, 8, 9 - float(i) * 0.8f});
    put(l, "lighthouse", LowPolyModels::unit_sphere(), {1, 0.95f, 0.6f, 1}, {0, 44, 0}, {},
        {4, 4, 4}, nullptr, true);

    // On land: stacks of containers, warehouses and lamp posts by the road.
    roadside(0.55f, [&](const TrackWaypoint& w, float side) {
        float off = rnd_.range_float(42, 120);
        Vec3 p = beside(w, side, off);
        int kind = rnd_.range_int(0, 9);
        if (kind < 5) {
            // Three stacks side by side reach about 9.9 from p at the corners, so 14 leaves a
            // margin in either heading. A spot that fails is dropped, not moved.
            if (!clear_of_road(p, 14) || !on_land(p, 14)) return;
            Prop s{p, w.heading + (rnd_.value() < 0.5f ? 0.0f : 90.0f), 1};
            int stacks = rnd_.range_int(1, 3);
            for (int x = 0; x < stacks; ++x)
                for (int y = 0, h = rnd_.range_int(1, 3); y < h; ++y)
                    box(s, "container", kContainers[rnd_.range_int(0, 4)],
                        {float(x) * 5.4f - 5.4f, 2.6f + float(y) * 5.2f, 0}, {5, 5, 12});
        } else if (kind < 7) {
            Vec3 q = beside(w, side, off + 30);
            Vec3 size{rnd_.range_float(24, 40), rnd_.range_float(10, 16), rnd_.range_float(18, 30)};
            // A rectangle's half diagonal is at most 0.71 of its longer side, so 0.75 covers the
            // building at any heading: 40 by 30 gives r = 30 against a half diagonal of 25.
            float r = 0.75f * std::max(size.x, size.z);
            if (clear_of_road(q, r) && on_land(q, r))
                building({q, w.heading, 1}, size, kContainers[rnd_.range_int(0, 4)], false);
        } else {
            Vec3 q = beside(w, side, 30, 2);
            if (clear_of_road(q, 1) && on_land(q, 1))
                lamp_post({q, w.heading + (side < 0 ? 90.0f : -90.0f), 1});
        }
    });
}

}  // namespace skv
