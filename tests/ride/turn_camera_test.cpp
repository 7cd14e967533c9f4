/*
 * Checks move_camfollow_at_turn, which swings its object's local yaw by the name of the waypoint
 * its mover is approaching: 45 for r, 315 for l, and straight for the other names tried. Swing
 * sets up a path, a mover and the camera-follow object in a world of their own; a test steps that
 * world and reads the yaw. The lap-complete test uses a full ride rig instead, because the bike is
 * what ends the swing there.
 */
#include <gtest/gtest.h>

#include <string>

#include "ride/turn_camera.hpp"
#include "ride_rig.hpp"

namespace skv::test {
namespace {

// A slow mover whose next waypoint has the given name, and a camera-follow object swinging on it.
struct Swing {
    World w;
    GameObject* cam = nullptr;
    move_camfollow_at_turn* turn = nullptr;

    explicit Swing(const std::string& next_name) {
        // The named point is 1000 units ahead, so the slow mover is still approaching it when a
        // test ends.
        GameObject& path = make_path(w, {{0, 0, 0}, {0, 0, 1000}, {0, 0, 2000}},
                                     {"Waypoint", next_name, "Waypoint"});
        hoMove& m = make_mover(w, path, 1, false);
        cam = &w.create_object("cam_follow");
        cam->set_tag("Cam_follow");
        turn = &cam->add_component<move_camfollow_at_turn>();
        turn->homove_obj = &m.game_object();
    }
    float yaw() const { return cam->local_euler().y; }
};

TEST(CameraSwing, YawSettlesAheadOfTheApproachedWaypoint) {
    struct Case {
        const char* next;
        float yaw;
    };
    // The names match exactly: R and rr leave the camera straight, and 315 is 45 degrees to the
    // other side.
    const Case cases[] = {{"r", 45}, {"l", 315}, {"Waypoint", 0}, {"R", 0}, {"rr", 0}, {"w", 0}};
    for (const Case& c : cases) {
        Swing s(c.next);
        s.turn->rotate_angle_r = 10;  // creation puts the fixed values back
        s.turn->timer = 99;
        // Each frame closes 3/60 of the gap, so after 240 frames about 0.95^240 of 45 degrees is
        // left, far below the tolerance.
        run_frames(s.w, 240);
        SCOPED_TRACE(c.next);
        EXPECT_EQ(s.turn->rotate_angle_r, 45);
        EXPECT_EQ(s.turn->timer, 3);
        ASSERT_NE(s.turn->approached_way_point(), nullptr);
        EXPECT_EQ(s.turn->approached_way_point()->name(), c.next);
        EXPECT_NEAR(delta_angle(s.yaw(), c.yaw), 0, 0.1f);
    }
}

TEST(CameraSwing, ReturnsToStraightTheShorterWayAndKeepsPitchAndRoll) {
    Swing s("Waypoint");
    s.cam->set_local_euler({10, 315, 20});
    run_frames(s.w, 1);
    EXPECT_NEAR(s.yaw(), 315 + 45 * 3.0f / 60, 1e-3f);  // up through 360, not back down
    EXPECT_NEAR(s.cam->local_euler().x, 10, 1e-3f);
    EXPECT_NEAR(s.cam->local_euler().z, 20, 1e-3f);
}

TEST(CameraSwing, FollowsTheTimeScale) {
    struct Case {
        float scale;
        float yaw_after_one_frame;
    };
    const Case cases[] = {{0, 0}, {1, 45 * 3.0f / 60}, {2, 45 * 6.0f / 60}};
    for (const Case& c : cases) {
        Swing s("r");
        run_frames(s.w, 1);
        // The first frame has already turned the yaw, so it goes back to zero and the next frame
        // is measured alone: 2.25 degrees at scale 1, 4.5 at scale 2.
        s.cam->set_local_euler({0, 0, 0});
        s.w.clock().set_time_scale(c.scale);
        run_frames(s.w, 1);
        SCOPED_TRACE(c.scale);
        EXPECT_NEAR(s.yaw(), c.yaw_after_one_frame, 1e-3f);
    }
}

TEST(CameraSwing, DisabledSwingStandsStill) {
    Swing s("r");
    run_frames(s.w, 1);
    s.turn->set_enabled(false);
    // A running swing would pull this toward 45 during the next 60 frames.
    s.cam->set_local_euler({0, 90, 0});
    run_frames(s.w, 60);
    EXPECT_FLOAT_EQ(s.yaw(), 90);
}

TEST(CameraSwing, LapCompleteTurnsToTheSideViewForGood) {
    RigOptions o;
    o.names = {"Waypoint", "r"};
    RideRig rig(o);
    auto& turn = rig.cam->add_component<move_camfollow_at_turn>();
    turn.homove_obj = rig.carrier;
    rig.frames(60);
    // Shows that the swing was really under way, at about 43 of its 45 degrees, before the lap
    // ends.
    EXPECT_GT(rig.cam->local_euler().y, 30);
    rig.psb->lap_complete();
    rig.frames(60);
    // Left enabled, the swing would draw the yaw away from the side view's 90 again.
    EXPECT_FALSE(turn.enabled());
    EXPECT_FLOAT_EQ(rig.cam->local_euler().y, 90);
}

TEST(CameraSwing, ADestroyedMoverLeavesTheSwingStandingWithAWarning) {
    Swing s("r");
    run_frames(s.w, 30);
    GameObject* carrier = s.w.find("carrier");
    ASSERT_NE(carrier, nullptr);
    s.w.destroy(*carrier);
    run_frames(s.w, 2);  // destruction takes effect at the end of the frame
    float yaw = s.yaw();
    run_frames(s.w, 30);
    EXPECT_FLOAT_EQ(s.yaw(), yaw);
    EXPECT_EQ(s.turn->approached_way_point(), nullptr);
    EXPECT_TRUE(s.w.log().contains("cam_follow: the camera swing has no mover"));
}

}  // namespace
}  // namespace skv::test
