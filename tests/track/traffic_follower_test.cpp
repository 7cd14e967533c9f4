/*
 * Checks how a traffic vehicle trails its carrier and how that carrier is sent ahead on request.
 * In the first test the new waypoint comes from the reference mover's currentPoint plus an offset
 * for the lane, and the jump follows two seconds after the call. The second uses long frames to
 * make the easing of position and rotation measurable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/world.hpp"
#include "ride/lane_difficulty.hpp"
#include "support/scene_fixtures.hpp"
#include "track/traffic_dresser.hpp"
#include "track/traffic_follower.hpp"
#include "track/traffic_mover.hpp"

namespace skv {
namespace {

using test::kFrame;

TEST(follow_imove_obj, JumpsAheadOfTheReferenceByTheLanesDifficulty) {
    // From 100, lane 1 gives 105, which is 1 on a path of 104; lane 2 gives 106, so 2; lane 3
    // gives 109, so 5. Lane 7 takes the third lane's offset. In the last case 5 - 7 is -2, which
    // wraps to 102.
    struct Case {
        int lane, base, length, expected;
    };
    // Offsets 5, 6 and 9; a lowered offset that goes below 0 wraps round from the end.
    for (Case c : {Case{1, 100, 104, 1}, Case{2, 100, 104, 2}, Case{3, 100, 104, 5},
                   Case{7, 100, 104, 5}, Case{1, 5, 104, 102}}) {
        World w;
        std::vector<Vec3> pts;
        for (int i = 0; i < c.length; ++i) pts.push_back({0, 0, 10.0f * float(i)});
        GameObject& path = test::make_path(w, pts);
        auto& lanes = global_variable_during_play_mode::values(w);
        lanes = {5, 6, 9};
        // The base of 5 occurs in the last case alone, so it serves to pick out the one with the
        // lowered offset.
        if (c.base == 5) lanes.lane_1_diff = -7;
        GameObject& ref = w.create_object("reference");
        iMove& ref_mover = ref.add_component<iMove>();
        ref_mover.currentPoint = c.base;
        GameObject& carrier = w.create_object("carrier");
        iMove& m = carrier.add_component<iMove>();
        m.pathContainer = Handle<PathManager>(path.get_component<PathManager>());
        m.speed = 0;  // stands heading for waypoint 1
        m.onStart = true;
        GameObject& vehicle = w.create_object("vehicle");
        follow_imove_obj& f = vehicle.add_component<follow_imove_obj>();
        f.imove_to_follow = Handle<GameObject>(&carrier);
        f.current_pos_gameobj = Handle<GameObject>(&ref);
        f.track_num = c.lane;
        f.waypoints_length = c.length;
        w.finish_setup();
        test::run_frames(w, 10);
        f.set_imove_obj_forwrd();
        // The wait is 120 frames; the checks stand one frame before and one after it. A carrier
        // put on waypoint 102 then reads 103, since currentPoint names the waypoint ahead.
        test::run_frames(w, 119);
        EXPECT_EQ(m.currentPoint, 1) << "the jump waits 2 seconds";
        test::run_frames(w, 2);
        // Put on the new waypoint and heading for the next one, the vehicle with it.
        EXPECT_EQ(m.currentPoint, (c.expected + 1) % c.length) << c.lane << " from " << c.base;
        EXPECT_FLOAT_EQ(carrier.position().z, 10.0f * float(c.expected));
        EXPECT_TRUE(m.onStart);
        EXPECT_NEAR(vehicle.position().z, carrier.position().z, 0.5);
    }
}

TEST(follow_imove_obj, EasesTowardTheCarrierAlongTheShorterArc) {
    World w;
    GameObject& carrier = w.create_object("carrier");
    carrier.set_position({0, 0, 30});
    carrier.set_euler({0, 350, 0});
    GameObject& vehicle = w.create_object("vehicle");
    vehicle.set_euler({0, 10, 0});
    vehicle.add_component<follow_imove_obj>().imove_to_follow = Handle<GameObject>(&carrier);
    w.finish_setup();
    w.step(0.1);  // factors 0.3 for position, 0.2 for rotation
    // 0.3 of the way to 30 is 9, and the second step adds 0.3 of the remaining 21 to reach 15.3.
    // From 10 to 350 degrees the short way is -20, and 0.2 of that leaves 6.
    EXPECT_NEAR(vehicle.position().z, 9, 1e-3);
    EXPECT_NEAR(vehicle.euler().y, 6, 1e-2) << "turns back through 0, not forward to 350";
    w.step(0.1);
    EXPECT_NEAR(vehicle.position().z, 15.3, 1e-3);
}

}  // namespace
}  // namespace skv
