/*
 * Checks follow_homove_obj, which eases its object toward a target's position and rotation by a
 * share of the remaining gap each frame. The first test starts the follower at the origin and
 * reads a single frame, for positions at several time scales and for turns about each axis. The
 * second lets a whole rig ride until the lag behind the moving carrier is steady, then changes
 * lane.
 */
#include <gtest/gtest.h>

#include "ride/trailing_follower.hpp"
#include "ride_rig.hpp"

namespace skv::test {
namespace {

TEST(TrailingFollower, ClosesTheGapAtRateFivePositionAndTwoOrThreeRotation) {
    struct Case {
        float scale;
        float k;  // fraction of the position gap closed in one 1/60 s frame
    };
    // The share is 5 times the scaled frame time, capped at 1: scale 2 closes 10/60 of the gap,
    // while scale 20 would give 100/60 and lands on the target instead of passing it.
    const Case cases[] = {{1, 5.0f / 60}, {0, 0}, {2, 10.0f / 60}, {20, 1}};
    for (const Case& c : cases) {
        World w;
        GameObject& carrier = w.create_object("carrier");
        carrier.set_position({100, 20, -60});
        GameObject& f = w.create_object("follower");
        f.add_component<follow_homove_obj>().player_homove_parent = &carrier;
        w.clock().set_time_scale(c.scale);
        run_frames(w, 1);
        SCOPED_TRACE(c.scale);
        Vec3 p = f.position();
        EXPECT_NEAR(p.x, 100 * c.k, 1e-3f);
        EXPECT_NEAR(p.y, 20 * c.k, 1e-3f);
        EXPECT_NEAR(p.z, -60 * c.k, 1e-3f);
    }

    struct Turn {
        Vec3 target;
        Vec3 after_one_frame;
    };
    // In the last row 300 degrees is 60 degrees the other way round, so one frame at rate 2 turns
    // back by 60 * 2 / 60 = 2 and ends at 358.
    const Turn turns[] = {
        {{0, 90, 0}, {0, 90 * 2.0f / 60, 0}},         // yaw: rate 2
        {{30, 0, 0}, {30 * 3.0f / 60, 0, 0}},         // pitch: rate 3
        {{0, 0, 40}, {0, 0, 40 * 3.0f / 60}},         // roll: rate 3
        {{0, 300, 0}, {0, 360 - 60 * 2.0f / 60, 0}},  // the shorter way round
    };
    for (const Turn& t : turns) {
        World w;
        GameObject& carrier = w.create_object("carrier");
        carrier.set_euler(t.target);
        GameObject& f = w.create_object("follower");
        f.add_component<follow_homove_obj>().player_homove_parent = &carrier;
        run_frames(w, 1);
        Vec3 e = f.euler();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(delta_angle(e[i], t.after_one_frame[i]), 0, 1e-2f) << i;
    }
}

TEST(TrailingFollower, BikeParentLagsTheMovingCarrierByAFifthOfItsSpeed) {
    RigOptions o;
    o.trailing_parent = true;
    o.speed = 60;
    RideRig rig(o);
    auto* follow = rig.bike_parent->get_component<follow_homove_obj>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->player_homove_parent.get(), rig.carrier);
    EXPECT_EQ(rig.bike->parent(), rig.bike_parent);
    rig.psb->straight_speed = 60;  // holds the mover's speed
    rig.frames(600);
    float gap = rig.carrier->position().z - rig.bike_parent->position().z;
    // The lag stops growing once the follower closes as much per second, 5 times the gap, as the
    // carrier gains, 60 units: 60 / 5 = 12.
    EXPECT_NEAR(gap, 60.0f / 5, 0.2f);
    EXPECT_NEAR(rig.bike_parent->position().x, 0, 1e-3f);
    // The bike keeps its lane offset in the trailing parent's space.
    rig.swipe_right();
    rig.settle();
    EXPECT_NEAR(rig.bike->position().x - rig.bike_parent->position().x, 14.5f, 1);
}

}  // namespace
}  // namespace skv::test
