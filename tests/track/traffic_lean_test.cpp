#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/world.hpp"
#include "ride/waypoint_path.hpp"
#include "support/scene_fixtures.hpp"
#include "track/heavy_steering.hpp"
#include "track/light_steering.hpp"
#include "track/traffic_mover.hpp"

namespace skv {
namespace {

using test::kFrame;

// A standing carrier (speed 0) heading for a chosen waypoint, and a vehicle body of one lane.
struct Rig {
    World w;
    iMove* mover = nullptr;
    GameObject* body = nullptr;

    // The names become the waypoints in order, 50 units apart, so an index in this list is the
    // number to give to head_for. The lane counts from 1 and appears both in the group's name and
    // in the body's starting offset.
    Rig(int lane, bool light, const std::vector<std::string>& names) {
        std::vector<Vec3> pts;
        for (size_t i = 0; i < names.size(); ++i) pts.push_back({0, 0, 50.0f * float(i)});
        GameObject& path = test::make_path(w, pts, names);
        GameObject& carrier = w.create_object("carrier");
        mover = &carrier.add_component<iMove>();
        mover->pathContainer = Handle<PathManager>(path.get_component<PathManager>());
        // At speed 0 the carrier never reaches a waypoint, so the one it heads for changes only
        // through head_for.
        mover->speed = 0;
        GameObject& group = w.create_object("traffic_lane_" + std::to_string(lane));
        GameObject& vehicle = w.create_object("vehicle", &group);
        body = &w.create_object("body", &vehicle);
        body->set_local_position({TrafficLean::kLaneOffset[lane - 1], 0, 0});
        if (light)
            body->add_component<Show_turning_harlay>().imove_to_follow =
                Handle<GameObject>(&carrier);
        else
            body->add_component<Show_turning_heavy>().imove_to_follow =
                Handle<GameObject>(&carrier);
        w.finish_setup();
        w.step(kFrame);  // starts the components
        head_for(1);
    }
    void head_for(int waypoint) {
        mover->Stop();
        // currentPoint is the waypoint left behind and the mover heads for the next one, so
        // head_for(3) stores 2. The waypoint must be at least 1.
        mover->currentPoint = waypoint - 1;
        mover->start();
    }
    float x() const { return body->local_position().x; }
    // The lean as a signed angle: 315 reads -45.
    float lean() const {
        float z = wrap_degrees(body->local_euler().z);
        return z > 180 ? z - 360 : z;
    }
};

TEST(TrafficLean, LaneChangesSlideOutAndBackAndSnapOnTheTarget) {
    struct Case {
        int lane;
        std::string out, back;
        float out_x;
    };
    // Lane 2 moves out to 14.5, while lanes 1 and 3 both move in to 0.
    for (const Case& c :
         {Case{2, "hc_2", "hg_2", 14.5f}, Case{1, "hc_1", "hg_1", 0}, Case{3, "hc_3", "hg_3", 0}}) {
        for (bool light : {false, true}) {
            Rig r(c.lane, light, {"Waypoint", c.out, "Waypoint", c.back, "Waypoint"});
            float home = TrafficLean::kLaneOffset[c.lane - 1];
            test::run_until(
                r.w, [&] { return r.x() == c.out_x; }, 600);
            // Exact equality holds because the slide ends by snapping onto the target; a body that
            // merely came close would fail here.
            EXPECT_EQ(r.x(), c.out_x) << c.out << (light ? " light" : " heavy");
            test::run_frames(r.w, 120);
            EXPECT_NEAR(r.lean(), 0, 0.5) << "the lean settles once the body is across";
            r.head_for(2);  // a waypoint of no lane change: x stays where it is
            test::run_frames(r.w, 60);
            EXPECT_EQ(r.x(), c.out_x);
            // Index 3 carries the return mark, which takes the body back to its own lane's offset.
            r.head_for(3);
            test::run_until(
                r.w, [&] { return r.x() == home; }, 600);
            EXPECT_EQ(r.x(), home) << c.back;
        }
    }
}

TEST(TrafficLean, FirstPhaseLeansTowardTheMoveAtTheKindsAngle) {
    struct Case {
        int lane;
        bool light;
        std::string name;
        float angle;  // first phase
    };
    for (const Case& c :
         {Case{2, false, "hc_2", 315}, Case{2, true, "hc_2", 335}, Case{1, false, "hg_1", 35},
          Case{3, false, "hc_3", 35}, Case{3, false, "hg_3", 325}, Case{3, true, "hg_3", 335}}) {
        Rig r(c.lane, c.light, {"Waypoint", c.name});
        // The second letter tells the marks apart: "hg_1" is a return, "hc_1" a move out. A return
        // needs the body away from home first, or there would be nothing to slide.
        if (c.name[1] == 'g') {
            // Start from the lane it returns from.
            r.body->set_local_position({c.lane == 1 ? 0.0f : c.lane == 2 ? 14.5f : 0.0f, 0, 0});
        }
        test::run_frames(r.w, 20);  // still in the first phase
        // Turns the angle into a signed one, as lean() does: 315 becomes -45, while 35 stays 35.
        float d = wrap_degrees(c.angle) > 180 ? wrap_degrees(c.angle) - 360 : c.angle;
        // The product is positive only when both have the same sign, so this checks the side of
        // the lean and not its size.
        EXPECT_GT(r.lean() * d, 0) << c.name << " leans the way of " << c.angle;
        test::run_frames(r.w, 1);
        // A move out has left home by now, and a return has not yet arrived there.
        EXPECT_NE(r.x(), TrafficLean::kLaneOffset[c.lane - 1]);
    }
}

TEST(TrafficLean, TurnsLeanAndOtherLanesMarksAreIgnored) {
    struct Case {
        bool light;
        std::string name;
        float angle;
    };
    for (const Case& c : {Case{false, "r", -45}, Case{false, "l", 45}, Case{true, "r", -25},
                          Case{true, "l", 25}, Case{false, "hc_3", 0}, Case{false, "hg_3", 0}}) {
        Rig r(1, c.light, {"Waypoint", c.name});
        // Starting at 10 degrees makes the 0 cases meaningful: on another lane's mark the body
        // must level out, not just keep the angle it had.
        r.body->set_local_euler({0, 0, 10});
        test::run_frames(r.w, 120);
        // The same mark leans a heavy body by 45 degrees and a light one by 25, with "r" negative
        // and "l" positive.
        EXPECT_NEAR(r.lean(), c.angle, 0.5) << c.name;
        EXPECT_EQ(r.x(), -14.5f) << "a lane 1 body ignores " << c.name;
    }
}

constexpr float kDt = 1.0f / 12;

// One frame of a body's steering, heading for a waypoint of the given name.
struct Steer {
    World w;
    GameObject* body = nullptr;

    Steer(bool light, int lane, const std::string& name, float x, float z) {
        GameObject& path = test::make_path(w, {{0, 0, 0}, {0, 0, 400}, {0, 0, 800}},
                                           {"Waypoint", name, "Waypoint"});
        GameObject& carrier = w.create_object("carrier");
        iMove& mover = carrier.add_component<iMove>();
        mover.pathContainer = path.get_component<PathManager>();
        GameObject& group = w.create_object("traffic_lane_" + std::to_string(lane));
        GameObject& vehicle = w.create_object("vehicle", &group);
        body = &w.create_object("body", &vehicle);
        body->set_local_position({x, -0.15f, 0});
        body->set_local_euler({0, 0, z});
        if (light)
            body->add_component<Show_turning_harlay>().imove_to_follow = &carrier;
        else
            body->add_component<Show_turning_heavy>().imove_to_follow = &carrier;
        w.finish_setup();
        mover.StartMove();  // takes the path's waypoints
        mover.Stop();
        mover.currentPoint = 1;
        w.step(kDt);
    }
};

// The lane-change phases and lean angles of both rider kinds: where x goes and at what rate,
// and which angle the body leans toward at what rate, from the body's x and the name ahead.
TEST(TrafficLean, PhasesAndAnglesFollowTheTable) {
    struct Case {
        int lane;
        const char* name;
        float x;             // the body's x before the frame
        float target, rate;  // x moves toward target at rate (rate 0: snaps onto it)
        float heavy, light;  // lean angles
        float lean_rate;
    } cases[] = {
        // Leaving lane 1 toward 0.
        {1, "hc_1", -14.5f, 0, 1, 315, 335, 3},
        {1, "hc_1", -3, 0, 3, 335, 350, 4},
        {1, "hc_1", -0.5f, 0, 0, 0, 0, 4},
        // Coming back to lane 1.
        {1, "hg_1", 0, -14.5f, 1.5f, 35, 25, 3},
        {1, "hg_1", -12, -14.5f, 3.5f, 25, 10, 4},
        {1, "hg_1", -14, -14.5f, 0, 0, 0, 4},
        // Lane 2 leaves toward +x and comes back.
        {2, "hc_2", 0, 14.5f, 1, 315, 335, 3},
        {2, "hc_2", 12, 14.5f, 3, 335, 350, 4},
        {2, "hc_2", 14, 14.5f, 0, 0, 0, 4},
        {2, "hg_2", 14.5f, 0, 1.5f, 35, 25, 3},
        {2, "hg_2", 3, 0, 3.5f, 25, 10, 4},
        {2, "hg_2", 0.5f, 0, 0, 0, 0, 4},
        // Lane 3: the heavy rider's first return angle is 325, not a mirror of 35.
        {3, "hc_3", 14.5f, 0, 1, 35, 25, 3},
        {3, "hc_3", 3, 0, 3, 25, 10, 4},
        {3, "hc_3", 0.5f, 0, 0, 0, 0, 4},
        {3, "hg_3", 0, 14.5f, 1.5f, 325, 335, 3},
        {3, "hg_3", 12, 14.5f, 3.5f, 335, 350, 4},
        {3, "hg_3", 14, 14.5f, 0, 0, 0, 4},
        // Bends, and a marker of another lane, at home.
        {1, "r", -14.5f, -14.5f, 0, 315, 335, 4},
        {2, "l", 0, 0, 0, 45, 25, 4},
        {3, "r", 14.5f, 14.5f, 0, 315, 335, 4},
        {1, "hc_3", -14.5f, -14.5f, 0, 0, 0, 4},
        {2, "Waypoint", 0, 0, 0, 0, 0, 4},
    };
    for (const Case& c : cases)
        for (bool light : {false, true}) {
            SCOPED_TRACE(std::string(light ? "light" : "heavy") + " lane " +
                         std::to_string(c.lane) + " " + c.name + " x " + std::to_string(c.x));
            const float angle = light ? c.light : c.heavy;
            const float z0 = angle == 0 ? 30.0f : 0.0f;  // a lean back to 0 starts leant
            Steer s(light, c.lane, c.name, c.x, z0);
            const float x = s.body->local_position().x;
            const float want_x = c.rate == 0 ? c.target : c.x + (c.target - c.x) * kDt * c.rate;
            EXPECT_NEAR(x, want_x, 1e-4f);
            const float z = s.body->local_euler().z;
            const float want_turn = delta_angle(z0, angle) * kDt * c.lean_rate;
            EXPECT_NEAR(delta_angle(z0, z), want_turn, 1e-2f);
        }
}

}  // namespace
}  // namespace skv
