#include "track/pickup_spawner.hpp"

#include <gtest/gtest.h>

#include "spawner_rig.hpp"
#include "track/revive_spawner.hpp"
#include "track/shield_spawner.hpp"

namespace skv::test {
namespace {

// Nothing comes at the start; each copy comes exactly after the drawn wait, and the next
// wait is drawn again, for the whole race. The copy takes the waypoint's rotation.
TEST(prefeb_generator, SpawnsOnTimeForTheWholeRace) {
    World w(11);
    SpawnerRig rig(w, 100, 20);
    for (size_t i = 0; i < rig.path->child_count(); ++i)
        rig.path->child(i)->set_local_euler({0, 40, 0});
    prefeb_generator& g = w.create_object("gen").add_component<prefeb_generator>();
    g.waypoint_parent = rig.path;
    g.player = rig.carrier;
    g.prefeb_to_generate = rig.prefab;
    g.min_time = 3;
    g.max_time = 6;
    g.y_pos_to_add = 4;
    w.step(test::kFrame);
    EXPECT_EQ(rig.built(), 0);
    int last = 1;  // the frame of the start, then of each copy
    for (int frame = 2, copies = 0; copies < 30; ++frame) {
        int wait = g.interval();
        ASSERT_GE(wait, 3);
        ASSERT_LE(wait, 5);
        w.step(test::kFrame);
        if (rig.built() == copies) {
            ASSERT_LE(frame - last, wait * 60 + 1);
            continue;
        }
        ++copies;
        // To the frame: the sum of frame times may land a hair short of the wait.
        ASSERT_GE(frame - last, wait * 60);
        last = frame;
    }
    Vec3 wp = g.last_waypoint()->position(), at = g.last_copy()->position();
    EXPECT_FLOAT_EQ(at.y, wp.y + 4);
    EXPECT_NEAR(g.last_copy()->euler().y, 40, 1e-3f);
}

TEST(shield_gen, SpawnsOnTimeUnturnedTwoAboveTheWaypoint) {
    World w(12);
    SpawnerRig rig(w);
    shield_gen& s = w.create_object("shield_gen").add_component<shield_gen>();
    s.waypoint_parent = rig.path;
    s.player = rig.carrier;
    s.Health_prefeb = rig.prefab;
    s.min_time = 25;
    s.max_time = 40;
    w.step(test::kFrame);
    int wait = s.interval();
    EXPECT_GE(wait, 25);
    EXPECT_LE(wait, 39);
    run_frames(w, wait * 60 + 1);
    ASSERT_EQ(rig.built(), 1);
    EXPECT_FLOAT_EQ(s.last_copy()->position().y, s.last_waypoint()->position().y + 2);
    Vec3 e = s.last_copy()->euler();
    EXPECT_NEAR(e.x + e.y + e.z, 0, 1e-4f);
    run_seconds(w, 400);
    EXPECT_GE(rig.built(), 10);
}

// One token a race, 80 to 149 seconds after the start, whatever the seed.
TEST(revive_chance, PlacesOneTokenBetween80And149Seconds) {
    int earliest = 1000, latest = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        World w(seed);
        SpawnerRig rig(w);
        revive_chance& r = w.create_object("revive_chance").add_component<revive_chance>();
        r.waypoint_parent = rig.path;
        r.player = rig.carrier;
        r.prefeb = rig.prefab;
        w.step(test::kFrame);
        int wait = r.interval();
        ASSERT_GE(wait, 80);
        ASSERT_LE(wait, 149);
        earliest = std::min(earliest, wait);
        latest = std::max(latest, wait);
        run_frames(w, wait * 60 - 1);
        EXPECT_EQ(rig.built(), 0);
        run_frames(w, 2);
        EXPECT_EQ(rig.built(), 1);
        run_seconds(w, 300);
        EXPECT_EQ(rig.built(), 1);
        EXPECT_FLOAT_EQ(r.last_copy()->position().y, r.last_waypoint()->position().y + 1);
    }
    EXPECT_LT(earliest, 100);
    EXPECT_GT(latest, 130);
}

}  // namespace
}  // namespace skv::test
