#include "track/pickup_placement.hpp"

#include <gtest/gtest.h>

#include <set>

#include "spawner_rig.hpp"

namespace skv::test {
namespace {

// Has no behaviour of its own; place() needs a component to act for.
class Spawner : public Component {};

struct Case {
    int waypoints;
    int current;
};

class PlacementOverSeeds : public ::testing::TestWithParam<Case> {};

// Over many seeds every copy lands 20 to 40 waypoints ahead (wrapping past the end), in one of
// the three lanes, moved across the road by the lane offset.
TEST_P(PlacementOverSeeds, StaysWithinItsRanges) {
    const Case c = GetParam();
    std::set<int> ahead_seen, lanes_seen;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        World w(seed);
        SpawnerRig rig(w, c.waypoints, c.current);
        Spawner& s = w.create_object("spawner").add_component<Spawner>();
        bool warned = false;
        PickupPlacement::Placed p;
        PickupPlacement::Request r{
            "test", "Star", rig.path, rig.carrier, &rig.prefab, 1.5f, PickupPlacement::Turn::none};
        ASSERT_TRUE(PickupPlacement::place(s, r, warned, p));
        // The rig finds the index from the waypoint object itself, so the reported index is
        // checked against a separate source.
        int index = rig.index_of(p.pos);
        ASSERT_EQ(index, p.index);
        // The difference is negative when the copy lies past the end: from 90 to 15 on 100
        // waypoints it is -75, and adding 100 gives 25. The last remainder brings a sum of 100 or
        // more back into range.
        int ahead = ((index - c.current) % c.waypoints + c.waypoints) % c.waypoints;
        // On 7 waypoints a distance of 20 to 40 folds into 0 to 6, so the limits can be tested on
        // longer paths only.
        if (c.waypoints > 40) {
            ASSERT_GE(ahead, 20);
            ASSERT_LE(ahead, 40);
        }
        ahead_seen.insert(ahead);
        ASSERT_GE(p.lane, 1);
        ASSERT_LE(p.lane, 3);
        // Lanes count from 1 and the table from 0. Despite its name, z_pos is the offset across
        // the road, whichever way the road runs.
        EXPECT_FLOAT_EQ(p.z_pos, PickupPlacement::kLaneOffsets[p.lane - 1]);
        lanes_seen.insert(p.lane);
        Vec3 wp = p.pos->position(), at = p.obj->position();
        Vec3 lane = PickupPlacement::lane_point(*p.pos, p.z_pos, 1.5f);
        EXPECT_FLOAT_EQ(at.x, lane.x);
        EXPECT_FLOAT_EQ(at.y, wp.y + 1.5f);
        EXPECT_FLOAT_EQ(at.z, lane.z);
    }
    EXPECT_EQ(lanes_seen.size(), 3u);
    if (c.waypoints > 40) {
        // 20 to 40 with both ends included is 21 distances, and 300 seeds have to turn up every
        // one.
        EXPECT_EQ(ahead_seen.size(), 21u);
    }
}

// From 0 on 100 waypoints no draw wraps. From 90 or 99, and from 45 on 60, even the shortest
// distance of 20 passes the end.
INSTANTIATE_TEST_SUITE_P(Tracks, PlacementOverSeeds,
                         ::testing::Values(Case{100, 0}, Case{100, 90}, Case{100, 99}, Case{60, 45},
                                           // Fewer waypoints than the distance: it wraps.
                                           Case{7, 3}));

TEST(PickupPlacement, TurnsTheCopyAsAsked) {
    World w;
    SpawnerRig rig(w, 100, 0);
    // The waypoint is drawn at random, so all of them get the same angles and the expected result
    // does not depend on the draw.
    for (size_t i = 0; i < rig.path->child_count(); ++i)
        rig.path->child(i)->set_local_euler({10, 35, 5});
    Spawner& s = w.create_object("spawner").add_component<Spawner>();
    bool warned = false;
    struct Row {
        PickupPlacement::Turn turn;
        Vec3 euler;
    };
    // upright replaces the waypoint's x angle with 270 and keeps its y and z, waypoint takes all
    // three, and none leaves the copy unturned.
    for (const Row& row : {Row{PickupPlacement::Turn::upright, {270, 35, 5}},
                           Row{PickupPlacement::Turn::none, {0, 0, 0}},
                           Row{PickupPlacement::Turn::waypoint, {10, 35, 5}}}) {
        PickupPlacement::Placed p;
        PickupPlacement::Request r{"test", "x", rig.path, rig.carrier, &rig.prefab, 0, row.turn};
        ASSERT_TRUE(PickupPlacement::place(s, r, warned, p));
        Quat want = Quat::euler(row.euler), got = p.obj->rotation();
        // Compares two turned axes rather than quaternion components, since q and -q stand for the
        // same rotation.
        Vec3 f = want.rotate({0, 0, 1}), u = want.rotate({0, 1, 0});
        EXPECT_NEAR(distance(got.rotate({0, 0, 1}), f), 0, 1e-4f);
        EXPECT_NEAR(distance(got.rotate({0, 1, 0}), u), 0, 1e-4f);
    }
}

TEST(PickupPlacement, WritesASpawnEvent) {
    World w(7);
    // Switched on before the placement, so that the event is written.
    w.events().set_enabled(true);
    SpawnerRig rig(w, 100, 10);
    Spawner& s = w.create_object("spawner").add_component<Spawner>();
    bool warned = false;
    PickupPlacement::Placed p;
    PickupPlacement::Request r{
        "test", "Shield", rig.path, rig.carrier, &rig.prefab, 2, PickupPlacement::Turn::none};
    ASSERT_TRUE(PickupPlacement::place(s, r, warned, p));
    // Matches the tail of the event, from its type to the closing brace, with the drawn waypoint
    // and lane filled in from the result.
    std::string want =
        "\"type\":\"spawn\",\"what\":\"Shield\",\"waypoint\":" + std::to_string(p.index) +
        ",\"lane\":" + std::to_string(p.lane) + "}";
    EXPECT_NE(w.events().lines().find(want), std::string::npos) << w.events().lines();
}

// A scene without its template, waypoints or mover logs one line per spawner and places
// nothing; the spawner's later calls stay quiet.
TEST(PickupPlacement, MissingPartsLogOneLineAndPlaceNothing) {
    enum class Gone { prefab, path, children, mover };
    for (Gone gone : {Gone::prefab, Gone::path, Gone::children, Gone::mover}) {
        World w;
        SpawnerRig rig(w, 50, 0);
        // Does for two cases: it has no children to serve as waypoints, and no mover when it
        // stands in for the player.
        GameObject& empty = w.create_object("empty_path");
        Prefab none;
        PickupPlacement::Request r{
            "test", "Star", rig.path, rig.carrier, &rig.prefab, 0, PickupPlacement::Turn::none};
        if (gone == Gone::prefab) r.prefab = &none;
        if (gone == Gone::path) r.waypoint_parent = nullptr;
        if (gone == Gone::children) r.waypoint_parent = &empty;
        if (gone == Gone::mover) r.player = &empty;
        Spawner& s = w.create_object("spawner").add_component<Spawner>();
        // Owned by the caller and passed to both calls, so the second one can tell that the line
        // has been logged.
        bool warned = false;
        PickupPlacement::Placed p;
        // Counted after the scene is built, so that lines logged during the setup do not matter.
        size_t before = w.log().lines().size();
        EXPECT_FALSE(PickupPlacement::place(s, r, warned, p));
        EXPECT_FALSE(PickupPlacement::place(s, r, warned, p));
        EXPECT_EQ(w.log().lines().size(), before + 1);
        EXPECT_EQ(rig.built(), 0);
        EXPECT_EQ(p.obj, nullptr);
    }
}

}  // namespace
}  // namespace skv::test

namespace skv {
namespace {

// Lanes lie across the road: on a stretch heading along +x the offset comes off the
// waypoint's z; on one heading along +z it goes onto its x; in between it turns with the road.
TEST(PickupPlacement, LanesLieAcrossTheRoadAtTheWaypoint) {
    // A positive offset goes to the right of the heading and lane 1 is negative, so it lies to the
    // left: at heading 90 that is +z, at 0 it is -x. At 45 the 14.5 splits into about 10.25 on
    // each axis. The height is the waypoint's 2 plus the requested 1 throughout.
    struct Case {
        float heading;
        Vec3 expected;  // lane 1 (-14.5) at a waypoint at (100, 2, 50)
    } cases[] = {
        {90, {100, 2 + 1, 50 + 14.5f}},
        {0, {100 - 14.5f, 2 + 1, 50}},
        {180, {100 + 14.5f, 2 + 1, 50}},
        {45, {100 - 14.5f * 0.70710678f, 2 + 1, 50 + 14.5f * 0.70710678f}},
    };
    for (const Case& c : cases) {
        World w;
        GameObject& wp = w.create_object("wp");
        wp.set_position({100, 2, 50});
        wp.set_euler({0, c.heading, 0});
        Vec3 at = PickupPlacement::lane_point(wp, -14.5f, 1);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3) << c.heading;
        EXPECT_NEAR(at.y, c.expected.y, 1e-3) << c.heading;
        EXPECT_NEAR(at.z, c.expected.z, 1e-3) << c.heading;
    }
}

// A pickup placed in lane k stands where the bike rides in lane k, on the same side of the
// road whatever way the road runs: lane 1 at the bike's left offset, lane 3 at its right.
TEST(PickupPlacement, LaneSidesMatchTheBikesLanes) {
    for (float heading : {0.0f, 45.0f, 90.0f, 180.0f, 270.0f, 315.0f}) {
        for (int lane = 1; lane <= 3; ++lane) {
            World w;
            GameObject& wp = w.create_object("wp");
            wp.set_position({-40, 3, 120});
            wp.set_euler({0, heading, 0});
            // The bike's carrier on the waypoint, the bike at its lane's local x.
            GameObject& carrier = w.create_object("carrier");
            carrier.set_position(wp.position());
            carrier.set_euler(wp.euler());
            GameObject& bike = w.create_object("bike", &carrier);
            bike.set_local_position({PickupPlacement::kLaneOffsets[lane - 1], 0, 0});
            const Vec3 at =
                PickupPlacement::lane_point(wp, PickupPlacement::kLaneOffsets[lane - 1], 0);
            EXPECT_NEAR(distance(at, bike.position()), 0, 1e-3f)
                << "heading " << heading << ", lane " << lane;
            // Lane 1 is on the rider's left: the side the carrier's right axis points away from.
            const Vec3 right = carrier.rotation().rotate({1, 0, 0});
            const float side = dot(at - wp.position(), right);
            const float want[3] = {-PickupPlacement::kLaneOffsets[2], 0,
                                   PickupPlacement::kLaneOffsets[2]};
            EXPECT_NEAR(side, want[lane - 1], 1e-3f) << "heading " << heading;
        }
    }
}

}  // namespace
}  // namespace skv
