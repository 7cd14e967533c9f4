#include "track/cash_spawner.hpp"

#include <gtest/gtest.h>

#include <set>

#include "spawner_rig.hpp"

namespace skv::test {
namespace {

// Cash follows the checkpoint pattern: its total, 6.75 above the waypoint, upright, and a
// count with the checkpoint banner.
TEST(cash_obj, PlacesCountsAndAnnouncesLikeTheCheckpoints) {
    World w(3);
    SpawnerRig rig(w);
    cash_obj& c = w.create_object("cash_obj").add_component<cash_obj>();
    c.waypoint_parent = rig.path;
    c.player = rig.carrier;
    c.cash_prefeb = rig.prefab;
    c.Total_cash = 5;
    c.time_range = 6;
    c.cash_for_lap = 2;
    c.cash_got_text = rig.label;
    c.obj_completed = rig.banner;
    c.obj_completed_text = rig.banner_text;
    w.step(test::kFrame);
    EXPECT_GE(c.interval(), 4);
    EXPECT_LE(c.interval(), 7);
    Vec3 wp = c.last_waypoint()->position(), at = c.last_copy()->position();
    EXPECT_FLOAT_EQ(at.y, wp.y + 6.75f);
    EXPECT_NEAR(c.last_copy()->euler().x, 270, 1e-3f);
    run_seconds(w, 60);
    EXPECT_EQ(rig.built(), 5);
    c.got_Check_point();
    c.got_Check_point();
    EXPECT_TRUE(c.cash_obj_cleared());
    EXPECT_EQ(rig.banner_text->text, "CheckPoint Objective");
    EXPECT_EQ(rig.label->text, "2");
    EXPECT_EQ(c.Total_cash_collected(), 2);
    EXPECT_EQ(c.Total_cash_for_lap(), 5);
}

// The next copy comes time_range - 2 to time_range + 1 seconds later, every value of that
// range over many seeds, two seconds sooner after each re-adjust.
TEST(cash_obj, IntervalsSpanTheRangeAroundTimeRange) {
    struct Case {
        int time_range, readjusts, lo, hi;
    } cases[] = {{10, 0, 8, 11}, {10, 2, 4, 7}, {6, 0, 4, 7}, {6, 1, 2, 5}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (uint64_t seed = 1; seed <= 80; ++seed) {
            World w(seed);
            SpawnerRig rig(w);
            cash_obj& cash = w.create_object("cash_obj").add_component<cash_obj>();
            cash.waypoint_parent = rig.path;
            cash.player = rig.carrier;
            cash.cash_prefeb = rig.prefab;
            cash.Total_cash = 50;
            cash.time_range = c.time_range;
            for (int i = 0; i < c.readjusts; ++i) cash.readjust_gen_timer();
            w.step(test::kFrame);
            ASSERT_EQ(cash.spawned(), 1);
            seen.insert(cash.interval());
            // The copy after it comes exactly that interval later.
            const double wait = cash.interval();
            run_seconds(w, wait - 0.1);
            EXPECT_EQ(cash.spawned(), 1) << "range " << c.time_range;
            run_seconds(w, 0.2);
            EXPECT_EQ(cash.spawned(), 2) << "range " << c.time_range;
        }
        std::set<int> want;
        for (int v = c.lo; v <= c.hi; ++v) want.insert(v);
        EXPECT_EQ(seen, want) << "time_range " << c.time_range << ", " << c.readjusts
                              << " re-adjusts";
    }
}

}  // namespace
}  // namespace skv::test
