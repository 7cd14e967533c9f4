#include "track/cash_spawner.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace skv::test
