#include "track/checkpoint_spawner.hpp"

#include <gtest/gtest.h>

#include <set>

#include "spawner_rig.hpp"
#include "track/pickup_placement.hpp"

namespace skv::test {
namespace {

create_check_point& make_spawner(SpawnerRig& rig, int total, int range, int target) {
    create_check_point& c =
        rig.world.create_object("create_check_point").add_component<create_check_point>();
    c.waypoint_parent = rig.path;
    c.player = rig.carrier;
    c.Checkpoint_prefeb = rig.prefab;
    c.Total_checkpoint = total;
    c.time_range = range;
    c.check_point_for_lap = target;
    c.Checkpoint_got_text = rig.label;
    c.particles = rig.particles;
    c.obj_completed = rig.banner;
    c.obj_completed_text = rig.banner_text;
    return c;
}

// A race places exactly the total, and one when the total is 0; the first copy comes in the
// first frame.
TEST(create_check_point, PlacesItsTotalAndAtLeastOne) {
    struct Row {
        int total, placed;
    };
    for (Row row : {Row{3, 3}, Row{0, 1}, Row{1, 1}, Row{6, 6}}) {
        World w(5);
        SpawnerRig rig(w);
        create_check_point& c = make_spawner(rig, row.total, 10, 2);
        w.step(test::kFrame);
        EXPECT_EQ(rig.built(), 1) << row.total;
        run_seconds(w, 200);
        EXPECT_EQ(rig.built(), row.placed) << row.total;
        EXPECT_EQ(c.spawned(), row.placed);
        EXPECT_EQ(c.Total_check_point_for_lap(), row.total);
    }
}

// With time_range 10 the waits are 8 to 11 seconds; after two re-adjustments, 4 to 7. Each
// copy stands 10.5 above its waypoint, turned upright along the waypoint's heading.
TEST(create_check_point, WaitsADrawnIntervalThatReadjustingShortens) {
    for (int readjust : {0, 2}) {
        std::set<int> seen;
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            World w(seed);
            SpawnerRig rig(w);
            create_check_point& c = make_spawner(rig, 1000, 10, 1);
            for (int i = 0; i < readjust; ++i) c.readjust_gen_timer();
            w.step(test::kFrame);
            int wait = c.interval();
            seen.insert(wait);
            Vec3 wp = c.last_waypoint()->position(), at = c.last_copy()->position();
            EXPECT_FLOAT_EQ(at.y, wp.y + 10.5f);
            EXPECT_FLOAT_EQ(
                at.z, PickupPlacement::lane_point(*c.last_waypoint(), c.last_lane_offset(), 0).z);
            Vec3 e = c.last_waypoint()->euler();
            Vec3 up = c.last_copy()->rotation().rotate({0, 1, 0});
            Vec3 want = Quat::euler({270, e.y, e.z}).rotate({0, 1, 0});
            EXPECT_NEAR(distance(up, want), 0, 1e-4f);
            // The next copy comes after the wait, to the frame (the sum of frame times may
            // land a hair short of it).
            run_frames(w, wait * 60 - 1);
            EXPECT_EQ(rig.built(), 1);
            run_frames(w, 2);
            EXPECT_EQ(rig.built(), 2);
        }
        int lo = 10 - 2 * readjust - 2, hi = 10 - 2 * readjust + 1;
        EXPECT_EQ(seen, (std::set<int>{lo, lo + 1, lo + 2, hi})) << readjust;
    }
}

// The banner shows once, when the count reaches the target; the counter and the burst follow
// every pickup.
TEST(create_check_point, CountsAndAnnouncesTheObjectiveOnce) {
    World w;
    SpawnerRig rig(w);
    create_check_point& c = make_spawner(rig, 6, 10, 3);
    w.step(test::kFrame);
    for (int got = 1; got <= 5; ++got) {
        c.got_Check_point();
        EXPECT_EQ(rig.label->text, std::to_string(got));
        EXPECT_TRUE(rig.particles->active_self());
        EXPECT_EQ(c.Total_check_point_collected(), got);
        EXPECT_EQ(c.check_point_obj_cleared(), got >= 3);
        EXPECT_EQ(rig.banner->active_self(), got == 3) << got;
        if (got == 3) {
            EXPECT_EQ(rig.banner_text->text, "CheckPoint Objective");
        }
        run_seconds(w, 3.1);
        EXPECT_FALSE(rig.particles->active_self());
        EXPECT_FALSE(rig.banner->active_self());
    }
    EXPECT_EQ(c.Total_check_point_for_lap(), 6);
}

TEST(create_check_point, BannerLeavesAfterTwoAndAHalfSeconds) {
    World w;
    SpawnerRig rig(w);
    create_check_point& c = make_spawner(rig, 6, 10, 1);
    w.step(test::kFrame);
    c.got_Check_point();
    run_seconds(w, 2.45);
    EXPECT_TRUE(rig.banner->active_self());
    run_seconds(w, 0.1);
    EXPECT_FALSE(rig.banner->active_self());
    EXPECT_TRUE(rig.particles->active_self());
}

// The contact handler reaches the spawner by the object's name and the operation's name.
TEST(create_check_point, AnswersItsOperationsByName) {
    World w;
    SpawnerRig rig(w);
    create_check_point& c = make_spawner(rig, 6, 10, 2);
    w.step(test::kFrame);
    GameObject* o = w.find("create_check_point");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->send_message("got_Check_point"), 1);
    EXPECT_EQ(o->send_message("readjust_gen_timer"), 1);
    EXPECT_EQ(c.Total_check_point_collected(), 1);
    EXPECT_EQ(c.time_range, 8);
}

}  // namespace
}  // namespace skv::test
