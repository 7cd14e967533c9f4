/*
 * Runs iMove carriers over small paths and checks their order of waypoints, holds, messages,
 * rotation, animation and restarts. make_carrier sets onStart, so the move begins by itself once
 * the world runs; options are therefore set between make_carrier and the first frame. While a
 * carrier moves, currentPoint names the waypoint ahead, not the one behind. The tests read it
 * together with the position to tell where on the path the carrier is.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/animation.hpp"
#include "common/world.hpp"
#include "support/scene_fixtures.hpp"
#include "track/traffic_mover.hpp"

namespace skv {
namespace {

using test::kFrame;

// Records the waypoint messages that reach the carrier.
class Listener : public Component {
  public:
    std::vector<std::string> got;
    void ping() { got.push_back("ping"); }
    // Cut to an int so that 7 reads num:7; std::to_string on the float would give num:7.000000.
    void number(float f) { got.push_back("num:" + std::to_string(int(f))); }
    OpTable ops() const override {
        // Static, so the table outlives the call that returns it. A message name without an entry
        // here leaves got unchanged.
        static constexpr OpEntry table[] = {op<&Listener::ping>("ping"),
                                            op<&Listener::number>("number")};
        return table;
    }
};

// A square of side 60 with a waypoint at every corner: 1 s per stretch at speed 60.
std::vector<Vec3> square() {
    // No stretch leads from the last corner back to the first, so one run is three stretches, or 3
    // seconds at speed 60.
    return {{0, 0, 0}, {0, 0, 60}, {60, 0, 60}, {60, 0, 0}};
}

// The loop type stays at its default, and tests that do not set it count on that being a loop.
iMove& make_carrier(World& w, GameObject& path, float speed = 60) {
    GameObject& c = w.create_object("carrier");
    iMove& m = c.add_component<iMove>();
    m.pathContainer = Handle<PathManager>(path.get_component<PathManager>());
    m.speed = speed;
    m.onStart = true;
    return m;
}

// currentPoint each time it changes.
std::vector<int> visits(World& w, iMove& m, int frames) {
    // Starts with the value before any step and looks only at the end of each frame, so a waypoint
    // set and left within one frame does not show.
    std::vector<int> seq{m.currentPoint};
    for (int i = 0; i < frames; ++i) {
        w.step(kFrame);
        if (m.currentPoint != seq.back()) seq.push_back(m.currentPoint);
    }
    return seq;
}

TEST(iMove, EndingsVisitTheWaypointsInTheirOrder) {
    struct Case {
        iMove::LoopType loop;
        std::vector<int> seq;
    };
    // A loop is put back on waypoint 0 within the frame it reaches the last one: the next
    // frame sees it heading for 1.
    for (const Case& c : {Case{iMove::LoopType::loop, {0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1}},
                          Case{iMove::LoopType::pingPong, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2}},
                          Case{iMove::LoopType::none, {0, 1, 2, 3}}}) {
        World w;
        GameObject& path = test::make_path(w, square());
        iMove& m = make_carrier(w, path);
        m.looptype = c.loop;
        w.finish_setup();
        // The run ends 9.5 seconds in, half way along a stretch, so an arrival a frame early or
        // late cannot change the sequence. For the ending without repeats, the time after 3
        // seconds shows that the carrier stays at 3.
        EXPECT_EQ(visits(w, m, 9 * 60 + 30), c.seq) << int(c.loop);
    }
}

TEST(iMove, LoopPutsTheCarrierBackOnWaypointZeroAtOnce) {
    World w;
    GameObject& path = test::make_path(w, square());
    iMove& m = make_carrier(w, path);
    w.finish_setup();
    // Arrival at waypoint 3 after 3 s: the carrier jumps onto waypoint 0 and heads for 1.
    test::run_until(
        w, [&] { return m.currentPoint == 3; }, 400);
    test::run_until(
        w, [&] { return m.currentPoint != 3; }, 400);
    EXPECT_EQ(m.currentPoint, 1);
    EXPECT_NEAR(m.game_object().position().x, 0, 1e-3);
    // A frame covers 1 unit at speed 60, so under 2 means the carrier has only just left waypoint
    // 0.
    EXPECT_LT(m.game_object().position().z, 2);
    EXPECT_EQ(m.get_current_way_point()->name(), "Waypoint");
}

TEST(iMove, RandomNeverRepeatsTheWaypointJustReached) {
    World w(7);
    GameObject& path = test::make_path(w, square());
    // At 600 a side takes 0.1 seconds and a diagonal about 0.14, so the ten seconds below hold far
    // more than 40 arrivals.
    iMove& m = make_carrier(w, path, 600);
    m.looptype = iMove::LoopType::random;
    w.finish_setup();
    std::vector<int> seq = visits(w, m, 600);
    ASSERT_GT(seq.size(), 40u);
    for (size_t i = 1; i < seq.size(); ++i) EXPECT_NE(seq[i], seq[i - 1]);
}

TEST(iMove, StartOnARunningCarrierDoesNothingAndStopThenStartResumes) {
    World w;
    GameObject& path = test::make_path(w, square());
    iMove& m = make_carrier(w, path);
    w.finish_setup();
    test::run_frames(w, 30);
    Vec3 half = m.game_object().position();
    m.start();
    w.step(kFrame);
    EXPECT_GT(m.game_object().position().z, half.z) << "still on its way";
    m.Stop();
    EXPECT_FALSE(m.onStart);
    Vec3 at = m.game_object().position();
    test::run_frames(w, 60);
    EXPECT_EQ(m.game_object().position().z, at.z) << "a stopped carrier rests where it is";
    // Moved ahead while stopped, as the traffic does after an overtake.
    m.currentPoint = 2;
    // A start puts the carrier on currentPoint itself and then heads for the next one. From 2 that
    // means standing at (60, 0, 60) and, 30 frames later, being half way down to waypoint 3.
    m.start();
    EXPECT_TRUE(m.onStart);
    EXPECT_FLOAT_EQ(m.game_object().position().x, 60) << "put on its waypoint at once";
    EXPECT_FLOAT_EQ(m.game_object().position().z, 60);
    test::run_frames(w, 30);
    EXPECT_EQ(m.currentPoint, 3);
    EXPECT_NEAR(m.game_object().position().z, 30, 1.5);
}

TEST(iMove, StopTimeHoldsForGameSeconds) {
    struct Case {
        float scale;
        int frames;  // real frames of a 2 s hold
    };
    // The hold counts game time, so its length in real frames is 120 divided by the time scale.
    for (Case c : {Case{1, 120}, Case{0.5f, 240}, Case{2, 60}}) {
        World w;
        GameObject& path = test::make_path(w, square());
        iMove& m = make_carrier(w, path);
        // Entry 1 is the hold at waypoint 1; this list is shorter than the path and gives nothing
        // for waypoints 2 and 3.
        m.StopAtPoint = {0, 2};
        w.finish_setup();
        w.clock().set_time_scale(c.scale);
        test::run_until(
            w, [&] { return m.game_object().position().z >= 60; }, 1000);
        // Along the first stretch x stays 0, so x rising above 0 marks the end of the hold. The
        // count begins at the arrival, and the tolerance of 2 covers the frames at either end.
        int held = test::run_until(
            w, [&] { return m.game_object().position().x > 0; }, 1000);
        EXPECT_NEAR(held, c.frames, 2) << c.scale;
    }
}

TEST(iMove, MessagesNeedOneTablePerWaypointAndSkipEmptyNames) {
    for (size_t tables : {4u, 3u}) {
        World w;
        GameObject& path = test::make_path(w, square());
        iMove& m = make_carrier(w, path);
        Listener& l = m.game_object().add_component<Listener>();
        m._messages.resize(tables);
        // Of the four entries on waypoint 1 two leave a record: the empty name is skipped, and no
        // component answers to nobody.
        m._messages[1].add("ping");
        m._messages[1].add("");
        m._messages[1].add("number", MessageOptions::ValueType::Numeric, {}, {}, 7);
        m._messages[1].add("nobody");
        w.finish_setup();
        // After 1.5 seconds the carrier is past waypoint 1 and short of waypoint 2, so each
        // message has been sent once.
        test::run_frames(w, 90);
        if (tables == 4)
            EXPECT_EQ(l.got, (std::vector<std::string>{"ping", "num:7"}));
        else
            EXPECT_EQ(l.got, (std::vector<std::string>{"ping", "num:7"}))
                << "a short list is fitted to the path when the move starts";
        EXPECT_EQ(m._messages.size(), 4u);
    }
}

TEST(iMove, ResetSetPathAndChangeSpeed) {
    World w;
    GameObject& path = test::make_path(w, square());
    GameObject& other = test::make_path(w, {{500, 0, 0}, {500, 0, 30}});
    iMove& m = make_carrier(w, path);
    // Lifts the carrier above its waypoints, which is why the positions expected below have a y of
    // 2.
    m.sizeToAdd = 2;
    w.finish_setup();
    // Takes the carrier half way along the second stretch, so that Reset has both a place and a
    // waypoint number to undo.
    test::run_frames(w, 90);
    m.Reset();
    EXPECT_EQ(m.currentPoint, 0);
    EXPECT_FALSE(m.onStart);
    EXPECT_EQ(m.game_object().position(), (Vec3{0, 2, 0}));
    // Reset left the carrier stopped; SetPath starts it again by itself, on the first waypoint of
    // the new path.
    m.SetPath(other.get_component<PathManager>());
    EXPECT_TRUE(m.onStart);
    EXPECT_EQ(m.game_object().position(), (Vec3{500, 2, 0}));
    // At speed 60 this path of 30 units takes just these 30 frames. Whether the carrier is about
    // to arrive or has just looped, currentPoint is 1.
    test::run_frames(w, 30);
    // A new speed restarts the move from the waypoint it was heading for, the last one of
    // this path: the loop puts it back on waypoint 0 at once.
    m.ChangeSpeed(30);
    EXPECT_EQ(m.game_object().position(), (Vec3{500, 2, 0}));
    EXPECT_EQ(m.currentPoint, 1) << "back on waypoint 0 at once, heading for 1";
    test::run_frames(w, 30);
    EXPECT_NEAR(m.game_object().position().z, 15, 0.6) << "half way at 30 units per second";
}

TEST(iMove, OrientsAlongTheWayAndLocksAnAxis) {
    World w;
    GameObject& path = test::make_path(w, square());
    iMove& m = make_carrier(w, path);
    m.orientToPath = true;
    m.smoothRotation = 0.25f;
    // The tilt has to be there before the move starts, as the lock holds the starting angle. The
    // path is level, so without the lock turning along it would draw x toward 0.
    m.game_object().set_local_euler({10, 0, 0});
    m.lockAxis = iMove::LockAxisType::X;
    w.finish_setup();
    // The corner is reached after 60 frames; the other 20 give the smoothed turn time to finish.
    test::run_frames(w, 80);  // on the second stretch, heading +x
    EXPECT_NEAR(m.game_object().euler().y, 90, 0.5);
    EXPECT_NEAR(m.game_object().euler().x, 10, 1e-3) << "x held at its starting value";
}

TEST(iMove, WithoutAPathItWarnsAndStands) {
    World w;
    GameObject& c = w.create_object("lonely");
    iMove& m = c.add_component<iMove>();
    // Asks for a start although no path is set, which is what brings out the warning. The carrier
    // then rests at the origin with no current waypoint.
    m.onStart = true;
    w.finish_setup();
    test::run_frames(w, 10);
    EXPECT_TRUE(w.log().contains("lonely has no path! Please set Path Container."));
    EXPECT_EQ(c.position(), Vec3{});
    EXPECT_EQ(m.get_current_way_point(), nullptr);
}

TEST(iMove, PlaysWalkWhileMovingAndIdleAtTheEnd) {
    World w;
    GameObject& path = test::make_path(w, square());
    iMove& m = make_carrier(w, path);
    m.looptype = iMove::LoopType::none;
    Animation& a = m.game_object().add_component<Animation>();
    a.add_clip("walk", 1);
    a.add_clip("idle", 1);
    m.walkAnim = "walk";
    m.idleAnim = "idle";
    w.finish_setup();
    test::run_frames(w, 30);
    EXPECT_EQ(a.current(), "walk");
    // 230 frames in all are about 3.8 seconds, past the end of the run at 3, so the clip must have
    // changed by now.
    test::run_frames(w, 200);
    EXPECT_EQ(m.currentPoint, 3);
    EXPECT_EQ(a.current(), "idle");
}

TEST(iMove, CarriersOnOnePathShareItsWaypointListUntilItChanges) {
    World w;
    GameObject& path = test::make_path(w, square());
    iMove& a = make_carrier(w, path, 60);
    iMove& b = make_carrier(w, path, 30);
    w.finish_setup();
    test::run_frames(w, 60 * 5);  // a has come round and started again
    // Equal data pointers mean one shared list in memory, not two lists with equal contents.
    EXPECT_EQ(a.path_waypoints().data(), b.path_waypoints().data());
    EXPECT_GT(distance(a.game_object().position(), b.game_object().position()), 1)
        << "each its own place";
    PathManager& pm = *path.get_component<PathManager>();
    GameObject& extra = w.create_object("Waypoint", &path);
    extra.set_position({30, 0, -30});
    pm.waypoints.emplace_back(&extra);
    // A start on a running carrier does nothing, so b has to stop first to take up the fifth
    // waypoint.
    b.Stop();
    b.start();
    EXPECT_EQ(b.path_waypoints().size(), 5u) << "a start takes the list as it is now";
    EXPECT_EQ(a.path_waypoints().size(), 4u) << "a running carrier keeps its list";
}

}  // namespace
}  // namespace skv
