/*
 * Drives the path mover hoMove through whole runs in small simulated worlds and checks where it
 * stands, which waypoint it counts as current and what it sends on the way. A typical test builds
 * a World, a path and a mover, sets the mover's fields, and then calls finish_setup, so that the
 * start sees those fields. Frames are then stepped by hand and the outcome is read from the mover,
 * its tween, the routine count or the log. Expected values follow from speed times time at 60
 * frames a second, so 30 frames at speed 100 are 50 units. The small components defined here sit
 * on the mover's object and turn the messages it sends into recorded strings or a restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/animation.hpp"
#include "common/world.hpp"
#include "ride/path_mover.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

using test::kFrame;

// Records the waypoint messages that reach the mover's object.
class Listener : public Component {
  public:
    std::vector<std::string> got;
    void ping() { got.push_back("ping"); }
    // Scales by 100 and cuts to an integer so the log can be compared as exact text: 2.5 becomes
    // "num:250".
    void number(float f) { got.push_back("num:" + std::to_string(int(f * 100))); }
    void words(std::string_view s) { got.push_back("text:" + std::string(s)); }
    // A null object is logged as "none" instead of being dereferenced.
    void thing(GameObject* o) { got.push_back("obj:" + (o ? o->name() : std::string("none"))); }
    void place(Vec3 v) { got.push_back("v3:" + std::to_string(int(v.x))); }
    void flat(Vec2 v) { got.push_back("v2:" + std::to_string(int(v.x))); }
    OpTable ops() const override {
        // Maps the name used in a waypoint message to the method it calls. The table is static, so
        // it still exists after ops() returns.
        static constexpr OpEntry table[] = {
            op<&Listener::ping>("ping"),   op<&Listener::number>("number"),
            op<&Listener::words>("words"), op<&Listener::thing>("thing"),
            op<&Listener::place>("place"), op<&Listener::flat>("flat"),
        };
        return table;
    }
};

// A square of side 100 with a waypoint at every corner.
std::vector<Vec3> square() {
    // The points lie in the plane y = 0: up z, along x, then back down z. The closing stretch from
    // the last corner to the first runs along x, and it exists only for a closed path.
    return {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}};
}

// Records currentPoint each time it changes.
std::vector<int> point_sequence(World& w, hoMove& m, int frames) {
    // The list starts with the value before the first step. Sampling happens once per frame, after
    // the step, so a waypoint that is reached and left within one frame does not appear in the
    // result.
    std::vector<int> seq{m.currentPoint};
    for (int i = 0; i < frames; ++i) {
        w.step(kFrame);
        if (m.currentPoint != seq.back()) seq.push_back(m.currentPoint);
    }
    return seq;
}

TEST(hoMove, ClosedLoopVisitsEveryPointAndRunsTheClosingStretch) {
    World w;
    GameObject& path = test::make_path(w, square());
    hoMove& m = test::make_mover(w, path, 100);
    m.pathtype = PathType::linear;
    w.finish_setup();
    // 4 stretches of 100 at 100/s: one lap every 4 s.
    std::vector<int> seq = point_sequence(w, m, 60 * 9 + 10);
    EXPECT_EQ(seq, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
    // During the closing stretch currentPoint stays on the last waypoint.
    World w2;
    GameObject& p2 = test::make_path(w2, square());
    hoMove& m2 = test::make_mover(w2, p2, 100);
    m2.pathtype = PathType::linear;
    w2.finish_setup();
    // 210 frames are 3.5 s, or 350 units: three full stretches and half of the closing one, so x
    // has fallen from 100 to 50.
    test::run_frames(w2, 60 * 3 + 30);
    EXPECT_EQ(m2.currentPoint, 3);
    EXPECT_NEAR(m2.game_object().position().x, 50, 0.5) << "half way home on the closing stretch";
    EXPECT_NEAR(m2.game_object().position().z, 0, 1e-3);
    EXPECT_EQ(m2.get_way_point_for_cam()->position(), (Vec3{0, 0, 0}))
        << "after the last comes the first";
}

// Two things are shared separately here: the waypoint list, which belongs to the path, and the
// laid geometry, which also depends on the mover's own settings such as sizeToAdd.
TEST(hoMove, MoversOnOnePathShareItsPointsAndAChangedPathIsLaidAnew) {
    World w;
    GameObject& path = test::make_path(w, test::circle_points(200, 500));
    GameObject& other = test::make_path(w, square());
    std::vector<hoMove*> ms;
    // The speeds are 50, 60 and 70, so movers with the same geometry still draw apart. The
    // comparison of currentPoint after 120 more frames relies on that.
    for (int i = 0; i < 3; ++i) ms.push_back(&test::make_mover(w, path, 50.0f + 10.0f * float(i)));
    hoMove& elsewhere = test::make_mover(w, other, 50);
    hoMove& higher = test::make_mover(w, path, 50);
    higher.sizeToAdd = 2;
    w.finish_setup();
    test::run_frames(w, 2);
    // Sharing is checked by comparing addresses, since equal points in two separate copies would
    // not show it.
    const PathGeometry* shared = ms[0]->geometry().get();
    ASSERT_NE(shared, nullptr);
    for (hoMove* m : ms) {
        EXPECT_EQ(m->geometry().get(), shared);
        EXPECT_EQ(m->path_waypoints().data(), ms[0]->path_waypoints().data())
            << "one waypoint list for all";
    }
    EXPECT_NE(elsewhere.geometry().get(), shared) << "another path";
    EXPECT_NE(higher.geometry().get(), shared) << "other points: raised by sizeToAdd";
    // The raised mover has its own points but still reads the same waypoint list, because
    // sizeToAdd changes only the geometry.
    EXPECT_EQ(higher.path_waypoints().data(), ms[0]->path_waypoints().data());
    EXPECT_NEAR(higher.points()[0].y, 2, 1e-5);
    // Sharing leaves each mover its own place and speed.
    test::run_frames(w, 120);
    EXPECT_LT(ms[0]->currentPoint, ms[2]->currentPoint);

    // A path whose list changes gives the movers that start next a new list; the movers
    // already running keep the list they took.
    PathManager& pm = *path.get_component<PathManager>();
    auto before = ms[0]->path_waypoints();
    // Shortens the path's own list from 200 to 199 while all the movers run. Only ms[1] is
    // restarted afterwards, so ms[0] shows what a running mover keeps.
    pm.waypoints.pop_back();
    ms[1]->Reset();
    ms[1]->StartMove();
    EXPECT_EQ(ms[1]->path_waypoints().size(), 199u);
    EXPECT_EQ(ms[0]->path_waypoints().size(), 200u);
    EXPECT_EQ(ms[0]->path_waypoints().data(), before.data());
    EXPECT_NE(ms[1]->geometry().get(), shared);
    // A waypoint that moves gives new points to the mover that starts after it.
    pm.waypoints[5]->set_position(pm.waypoints[5]->position() + Vec3{0, 0, 3});
    // ms[1] is not restarted after this, so it still has the geometry laid before the waypoint
    // moved, and ms[2] can be compared with it.
    const PathGeometry* mid = ms[1]->geometry().get();
    ms[2]->Reset();
    ms[2]->StartMove();
    EXPECT_NE(ms[2]->geometry().get(), mid);
    EXPECT_EQ(ms[2]->points()[5], pm.waypoints[5]->position());
}

// Ping-pong and random runs need a new order of points at the end of a pass. The test checks that
// many passes do not pile up geometry.
TEST(hoMove, PingPongAndRandomRunsReuseTheOrdersTheyLaid) {
    for (auto type : {hoMove::LoopType::pingPong, hoMove::LoopType::random}) {
        World w;
        GameObject& path = test::make_path(w, square());
        hoMove& a = test::make_mover(w, path, 400, false);
        hoMove& b = test::make_mover(w, path, 300, false);
        a.looptype = b.looptype = type;
        w.finish_setup();
        // The open path is 300 units along its straight sides, so at speeds 400 and 300 both
        // movers finish several passes in these 4 s, before the geometry is noted.
        test::run_frames(w, 60 * 4);
        const PathGeometry* ga = a.geometry().get();
        test::run_frames(w, 60 * 4);
        if (type == hoMove::LoopType::pingPong) {
            // The two ways are laid once and shared by both movers.
            EXPECT_LE(w.tweens().shared_path_count(), 2u);
        } else {
            // The same address after 4 more seconds of passes shows that a new random order is
            // written into the storage the mover already has.
            EXPECT_EQ(a.geometry().get(), ga) << "a mover's own order is laid in its own storage";
            EXPECT_NE(a.geometry().get(), b.geometry().get());
        }
    }
}

// On an open path the lap is three stretches with no way home. Waypoint 3 is missing from the
// expected list because point_sequence samples after the step, when currentPoint is already 0
// again.
TEST(hoMove, LoopWithoutClosePathJumpsBackToTheFirstWaypoint) {
    World w;
    GameObject& path = test::make_path(w, square());
    hoMove& m = test::make_mover(w, path, 100, false);
    m.pathtype = PathType::linear;
    w.finish_setup();
    std::vector<int> seq = point_sequence(w, m, 60 * 7);
    // Reaching the last waypoint sends the mover back to the first in the same frame.
    EXPECT_EQ(seq, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

// With no loop the run has to finish completely: the tween is dead and no routine is left, while
// the object stays on the last corner.
TEST(hoMove, EndingNoneStandsAtTheLastWaypoint) {
    World w;
    GameObject& path = test::make_path(w, square());
    hoMove& m = test::make_mover(w, path, 100, false);
    m.looptype = hoMove::LoopType::none;
    w.finish_setup();
    test::run_frames(w, 60 * 5);
    EXPECT_EQ(m.currentPoint, 3);
    EXPECT_FALSE(w.tweens().is_alive(m.tween));
    EXPECT_EQ(w.routines().live_count(), 0u);
    EXPECT_NEAR(distance(m.game_object().position(), {100, 0, 0}), 0, 1e-3);
}

TEST(hoMove, ChangeSpeedZeroHaltsAndALaterSpeedMovesOnWithoutAJump) {
    World w;
    GameObject& path = test::make_path(w, square());
    hoMove& m = test::make_mover(w, path, 60);
    m.pathtype = PathType::linear;
    w.finish_setup();
    // Half a second at speed 60 puts the mover 30 units up the first stretch, well away from any
    // waypoint, so the halt happens in mid-stretch.
    test::run_frames(w, 30);
    m.ChangeSpeed(0);
    Vec3 held = m.game_object().position();
    // These 2 s must not count as travel. If they were made up for once the speed is 30, the mover
    // would jump by 60 units instead of moving 0.5 in the next frame.
    test::run_frames(w, 120);
    EXPECT_EQ(m.game_object().position(), held);
    m.ChangeSpeed(30);
    w.step(kFrame);
    EXPECT_NEAR(distance(m.game_object().position(), held), 0.5f, 1e-3)
        << "30 units per second from the same spot";
}

// In time mode the speed field holds the seconds for the whole path, so a larger value means a
// slower mover.
TEST(hoMove, ATimeBasedMoverTakesTheNewDurationForThePath) {
    struct Case {
        float duration;  // seconds for the whole path after ChangeSpeed
        float moved;     // units along the 100-unit path in one second
    };
    // The distance is the path length over the duration: 100 / 10 = 10 units in a second, and 100
    // / 2.5 = 40.
    const Case cases[] = {{10, 10}, {5, 20}, {20, 5}, {2.5f, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        World w;
        GameObject& path = test::make_path(w, {{0, 0, 0}, {0, 0, 100}});
        hoMove& m = test::make_mover(w, path, 10, false);
        m.timeValue = hoMove::TimeValue::time;
        m.pathtype = PathType::linear;
        m.looptype = hoMove::LoopType::none;
        w.finish_setup();
        // One frame under the old duration of 10 s gets the mover going, so ChangeSpeed acts on a
        // run in progress.
        w.step(kFrame);
        m.ChangeSpeed(c.duration);
        // The start is read after ChangeSpeed, so only the distance covered at the new pace is
        // measured.
        float z0 = m.game_object().position().z;
        test::run_frames(w, 60);
        EXPECT_NEAR(m.game_object().position().z - z0, c.moved, 0.05f);
        EXPECT_FLOAT_EQ(m.speed, c.duration);
    }
}

// A mover started at speed 0 must still have a run that a later ChangeSpeed can set going; no
// second StartMove is called here.
TEST(hoMove, StartingAtSpeedZeroStillAcceleratesLater) {
    World w;
    GameObject& path = test::make_path(w, square());
    hoMove& m = test::make_mover(w, path, 0);
    m.pathtype = PathType::linear;
    w.finish_setup();
    test::run_frames(w, 10);
    EXPECT_EQ(m.game_object().position(), (Vec3{0, 0, 0}));
    m.ChangeSpeed(60);
    test::run_frames(w, 60);
    // At 60 units per second one frame is one unit, so the tolerance allows for a frame and a
    // half.
    EXPECT_NEAR(m.game_object().position().z, 60, 1.5);
}

TEST(hoMove, StopDelayCountsGameTime) {
    World w;
    GameObject& path = test::make_path(w, square());
    hoMove& m = test::make_mover(w, path, 100);
    m.StopAtPoint = {0, 2};  // shorter than the path: filled with zeros
    // Slows game time to half of real time, which tells a delay counted in game seconds from one
    // counted in real seconds.
    w.clock().set_time_scale(0.5f);
    w.finish_setup();
    test::run_until(
        w, [&] { return m.currentPoint == 1; }, 1000);
    EXPECT_EQ(m.StopAtPoint.size(), 4u);
    Vec3 at = m.game_object().position();
    double real0 = w.clock().real_time_since_startup();
    // The departure is found by distance, because currentPoint stays at 1 until the next waypoint
    // is reached. At half speed the stop takes about 240 frames, hence the lower bound of 230
    // below.
    int frames = test::run_until(
        w, [&] { return distance(m.game_object().position(), at) > 1e-3f; }, 1000);
    // 2 game seconds at half speed are 4 real seconds (plus the frame that sets off again).
    EXPECT_NEAR(w.clock().real_time_since_startup() - real0, 4.0, 2.5 * kFrame);
    EXPECT_GT(frames, 230);
}

TEST(hoMove, PauseEndsAStopDelayAndTheMoverWaitsForResume) {
    World w;
    GameObject& path = test::make_path(w, square());
    hoMove& m = test::make_mover(w, path, 100);
    // The stop at waypoint 1 is far longer than the 10 frames waited before Pause, so the pause
    // falls inside the delay.
    m.StopAtPoint = {0, 10, 0, 0};
    w.finish_setup();
    test::run_until(
        w, [&] { return m.currentPoint == 1; }, 1000);
    test::run_frames(w, 10);
    m.Pause();
    // 12 s is longer than the whole 10 s stop. A delay that was still running would end in this
    // time and send the paused mover off.
    test::run_frames(w, 60 * 12);
    EXPECT_EQ(m.currentPoint, 1);
    EXPECT_NEAR(distance(m.game_object().position(), {0, 0, 100}), 0, 1e-3);
    m.Resume();
    // Half a second at speed 100 is about 50 units, so a bound of 20 is passed only if the rest of
    // the 10 s stop is not waited for.
    test::run_frames(w, 30);
    EXPECT_GT(m.game_object().position().x, 20) << "goes on at once, the delay having ended";
}

TEST(hoMove, ResumeRestartsOnlyThisMoversTweens) {
    World w;
    GameObject& path = test::make_path(w, square());
    hoMove& a = test::make_mover(w, path, 50);
    hoMove& b = test::make_mover(w, path, 50);
    w.finish_setup();
    test::run_frames(w, 10);
    // Pauses b through the tween system and not through its own Pause. Both movers share one path,
    // so a Resume that acted on the path or on every tween would set b going again.
    w.tweens().pause_target(&b.game_object());
    a.Pause();
    a.Resume();
    Vec3 pb = b.game_object().position();
    // A running mover would cover about 8 units in these 10 frames, so exact equality shows that b
    // stayed paused.
    test::run_frames(w, 10);
    EXPECT_EQ(b.game_object().position(), pb);
}

TEST(hoMove, PingPongRunsForwardThenBackThenForward) {
    World w;
    GameObject& path = test::make_path(w, square());
    hoMove& m = test::make_mover(w, path, 100, false);
    m.looptype = hoMove::LoopType::pingPong;
    w.finish_setup();
    // The end waypoints appear once per turn: the mover goes from 3 straight to 2, and from 0 to
    // 1, without reporting the end a second time.
    std::vector<int> seq = point_sequence(w, m, 60 * 10);
    EXPECT_EQ(seq, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1, 2, 3}));
}

TEST(hoMove, ARebuiltTweenRunsAtTheCurrentSpeed) {
    World w;
    GameObject& path = test::make_path(w, {{0, 0, 0}, {0, 0, 100}});
    hoMove& m = test::make_mover(w, path, 100, false);
    m.looptype = hoMove::LoopType::pingPong;
    w.finish_setup();
    // The speed changes while the first tween runs. The tween for the way back is built later and
    // has to take 50, not the 100 the mover started with.
    m.ChangeSpeed(50);
    test::run_until(
        w, [&] { return m.is_reversed(); }, 1000);
    // Steps past the frame of the turn, so that the next step lies wholly on the way back. It
    // should cover 50 / 60, about 0.83 units; at the old speed it would be 1.67.
    w.step(kFrame);
    Vec3 a = m.game_object().position();
    w.step(kFrame);
    EXPECT_NEAR(distance(m.game_object().position(), a), 50.0f / 60, 1e-3);
}

TEST(hoMove, RandomOrderVisitsEveryWaypointOncePerPassStartingWhereItStands) {
    World w(11);
    std::vector<Vec3> pts = test::circle_points(6, 100);
    GameObject& path = test::make_path(w, pts);
    hoMove& m = test::make_mover(w, path, 400, false);
    m.looptype = hoMove::LoopType::random;
    w.finish_setup();
    w.step(kFrame);
    for (int pass = 0; pass < 3; ++pass) {
        int start = m.currentPoint;
        // Taken as a copy, so the old order is still there to compare with when the mover draws
        // the next one.
        std::vector<int> order = m.random_order();
        ASSERT_EQ(order.size(), 6u);
        EXPECT_EQ(order[0], start);
        // Six distinct values in a list of six mean that no waypoint is repeated or left out.
        EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 6u);
        std::vector<int> seen{m.currentPoint};
        test::run_until(
            w,
            [&] {
                // Recording comes before the check for a new order, so the last waypoint is kept
                // even if the order changes in the same frame. The new order begins with that last
                // waypoint, so it cannot equal the old one and the wait does end.
                if (m.currentPoint != seen.back()) seen.push_back(m.currentPoint);
                return m.random_order() != order;
            },
            5000);
        EXPECT_EQ(seen, order);
    }
}

// Each message reaches the listener method that takes its value type. An empty name, and a name
// that no component handles, must leave no trace and must not stop the messages after them.
TEST(hoMove, SendsTypedMessagesAtWaypointsAndSkipsEmptyNames) {
    World w;
    GameObject& path = test::make_path(w, square());
    GameObject& target = w.create_object("target");
    hoMove& m = test::make_mover(w, path, 100);
    auto& l = m.game_object().add_component<Listener>();
    using VT = MessageOptions::ValueType;
    // The outer list has one table per waypoint, so _messages[2] is sent on reaching waypoint 2.
    m._messages.resize(4);
    m._messages[0].add("ping");
    m._messages[0].add("");
    m._messages[0].add("number", VT::Numeric, {}, {}, 2.5f);
    m._messages[1].add("words", VT::Text, {}, "hello");
    m._messages[1].add("nobody_listens");
    m._messages[2].add("thing", VT::Object, Handle<GameObject>(&target));
    // After the value type, add takes the object, text, number, Vec2 and Vec3 in that order. Only
    // the value that matches the type is delivered, and the ones before it are filled with blanks.
    m._messages[3].add("place", VT::Vector3, {}, {}, 0, {}, {7, 0, 0});
    m._messages[3].add("flat", VT::Vector2, {}, {}, 0, {9, 0});
    w.finish_setup();
    // 4.5 s is a little more than one lap, so the messages of waypoint 0 are expected twice, once
    // at the start and once on coming round.
    test::run_frames(w, 60 * 4 + 30);
    EXPECT_EQ(l.got, (std::vector<std::string>{"ping", "num:250", "text:hello", "obj:target",
                                               "v3:7", "v2:9", "ping", "num:250"}));
}

// Takes a component sent by a waypoint message.
class PartListener : public Component {
  public:
    std::vector<std::string> got;
    // Logs the name of the object that owns the component, or "none" when the component no longer
    // exists.
    void part(Component* c) { got.push_back(c ? c->game_object().name() : "none"); }
    OpTable ops() const override {
        static constexpr OpEntry table[] = {op<&PartListener::part>("part")};
        return table;
    }
};

TEST(hoMove, AMessageCarriesAComponentAndNoneOnceItIsGone) {
    World w;
    GameObject& path = test::make_path(w, square());
    GameObject& holder = w.create_object("holder");
    // This piece is only the value being sent. The receiver is the second PartListener, on the
    // mover's own object.
    Component& piece = holder.add_component<PartListener>();
    hoMove& m = test::make_mover(w, path, 100);
    auto& l = m.game_object().add_component<PartListener>();
    m._messages.resize(4);
    m._messages[1].add("part", MessageOptions::ValueType::Object, &piece);
    m._messages[2].add("part", MessageOptions::ValueType::Object, &piece);
    w.finish_setup();
    // 1.5 s ends between waypoint 1, reached after 1 s, and waypoint 2, reached after 2 s. The
    // holder is destroyed in that gap, so the second message finds its component gone but is still
    // delivered.
    test::run_frames(w, 60 + 30);
    EXPECT_EQ(l.got, std::vector<std::string>{"holder"});
    w.destroy(holder);
    test::run_frames(w, 60);
    EXPECT_EQ(l.got, (std::vector<std::string>{"holder", "none"}));
}

TEST(hoMove, MessageTablesAreFittedToTheWaypoints) {
    World w;
    GameObject& path = test::make_path(w, test::circle_points(5, 50));
    hoMove& m = test::make_mover(w, path, 10);
    w.finish_setup();
    w.step(kFrame);
    // Asking for entry 3 at waypoint 2 grows that table to four blank entries, while the table of
    // waypoint 0 keeps its single one.
    MessageOptions t = m.GetMessageOption(2, 3);
    EXPECT_EQ(m._messages.size(), 5u);
    EXPECT_EQ(m._messages[2].size(), 4u);
    EXPECT_EQ(t.size(), 4u);
    EXPECT_EQ(m._messages[0].size(), 1u);
    EXPECT_TRUE(std::all_of(t.message.begin(), t.message.end(), [](auto& s) { return s.empty(); }));
    EXPECT_EQ(m.GetMessageOption(9, 0).size(), 0u) << "an index past the path is refused";
    // A table list of the wrong length is fitted at start.
    World w2;
    GameObject& p2 = test::make_path(w2, square());
    hoMove& m2 = test::make_mover(w2, p2, 10);
    // Seven tables for four waypoints: the start cuts the list to the length of the path.
    m2._messages.resize(7);
    w2.finish_setup();
    w2.step(kFrame);
    EXPECT_EQ(m2._messages.size(), 4u);
}

TEST(hoMove, AMessageTableTakenEarlierSurvivesTheTableListGrowing) {
    World w;
    GameObject& path = test::make_path(w, square());
    hoMove& m = test::make_mover(w, path, 10);
    w.finish_setup();
    w.step(kFrame);
    m._messages.resize(4);
    m._messages[1].add("words", MessageOptions::ValueType::Text, {}, "hello");
    // Held as a reference, as a caller would: it must not dangle once the list grows.
    const MessageOptions& first = m.GetMessageOption(1, 0);
    // A longer path makes the next call grow the list of tables well past its capacity.
    PathManager& pm = *path.get_component<PathManager>();
    // Brings the path from 4 to 64 waypoints, so index 63 used below is the last valid one.
    for (int i = 0; i < 60; ++i) pm.waypoints.emplace_back(&w.create_object("Waypoint", &path));
    // The mover keeps the list it took at its start, so it has to be given the path again to see
    // the added waypoints.
    m.SetPath(&pm);
    MessageOptions last = m.GetMessageOption(63, 2);
    EXPECT_EQ(m._messages.size(), 64u);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.message[0], "words");
    EXPECT_EQ(first.text[0], "hello");
    EXPECT_EQ(last.size(), 3u);
    EXPECT_EQ(m._messages[1].message[0], "words") << "the table itself is kept";
}

// With moveToPath set, the mover first travels a separate short path to the first waypoint and
// then runs the real one. The flag clears itself on arrival, which the test uses as the sign that
// the lead-in is over.
TEST(hoMove, LeadInTravelsFromWhereTheObjectStandsOntoTheFirstWaypoint) {
    World w;
    GameObject& path = test::make_path(w, {{0, 0, 0}, {0, 0, 100}});
    hoMove& m = test::make_mover(w, path, 60, false);
    m.moveToPath = true;
    m.game_object().set_position({-60, 0, 0});
    w.finish_setup();
    w.step(kFrame);
    EXPECT_EQ(m.points().size(), 2u) << "the lead-in of a two-waypoint path has two points";
    // One frame at speed 60 is one unit, so the object leaves from its own place instead of being
    // put on the path at once.
    EXPECT_NEAR(distance(m.game_object().position(), {-60, 0, 0}), 1, 1e-3);
    test::run_until(
        w, [&] { return !m.moveToPath; }, 1000);
    EXPECT_NEAR(distance(m.game_object().position(), {0, 0, 0}), 0, 1e-3);
    test::run_frames(w, 60);
    EXPECT_GT(m.game_object().position().z, 50);
}

TEST(hoMove, NoPathLogsAWarningAndDoesNothing) {
    World w;
    GameObject& c = w.create_object("lonely");
    auto& m = c.add_component<hoMove>();
    // This mover is added directly and not through make_mover, so it has to be told to start by
    // itself. Without that the warning about the missing path would not be reached.
    m.onStart = true;
    w.finish_setup();
    test::run_frames(w, 5);
    EXPECT_TRUE(w.log().contains("lonely has no path! Please set Path Container."));
    EXPECT_EQ(m.get_current_way_point(), nullptr);
}

// One point has no stretch to travel, so the run ends at once with the object placed on that
// point.
TEST(hoMove, ASingleWaypointGoesStraightToTheEnd) {
    World w;
    GameObject& path = test::make_path(w, {{5, 0, 5}});
    hoMove& m = test::make_mover(w, path, 10, false);
    m.looptype = hoMove::LoopType::none;
    w.finish_setup();
    test::run_frames(w, 5);
    EXPECT_EQ(m.currentPoint, 0);
    EXPECT_EQ(m.game_object().position(), (Vec3{5, 0, 5}));
}

// A lead-in needs a path of at least two waypoints. With fewer the object is not even moved onto
// the one that exists, unlike a start without a lead-in.
TEST(hoMove, LeadInsOntoFewerThanTwoPointsWarnOnceAndTheMoverStays) {
    struct Case {
        const char* name;
        int points;
        hoMove::LoopType loop;
        bool lead_in;
    };
    const Case cases[] = {
        {"lead-in onto one waypoint", 1, hoMove::LoopType::none, true},
        {"lead-in onto no waypoint", 0, hoMove::LoopType::loop, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        std::vector<Vec3> pts;
        if (c.points) pts.push_back({5, 0, 5});
        GameObject& path = test::make_path(w, pts);
        hoMove& m = test::make_mover(w, path, 10, false);
        m.looptype = c.loop;
        m.moveToPath = c.lead_in;
        m.game_object().set_position({1, 2, 3});
        w.finish_setup();
        // Several frames are run so that a warning repeated each frame would push the count past
        // one.
        test::run_frames(w, 5);
        EXPECT_EQ(m.game_object().position(), (Vec3{1, 2, 3}));
        EXPECT_EQ(m.currentPoint, 0);
        int warnings = 0;
        for (const Log::Line& l : w.log().lines())
            warnings += l.text ==
                        "carrier has a path of fewer than two waypoints; it stays where "
                        "it is.";
        EXPECT_EQ(warnings, 1);
    }
}

// Without a lead-in one waypoint is enough: the object is put on it and stays. The endings that
// loop, turn or draw a new order would otherwise start pass after pass of no length.
TEST(hoMove, ASingleWaypointIsStoodOnWhateverTheEnding) {
    struct Case {
        const char* name;
        hoMove::LoopType loop;
        bool close;
    };
    const Case cases[] = {
        {"open loop", hoMove::LoopType::loop, false},
        {"closed loop", hoMove::LoopType::loop, true},
        {"ping-pong", hoMove::LoopType::pingPong, false},
        {"random", hoMove::LoopType::random, false},
        {"none", hoMove::LoopType::none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& path = test::make_path(w, {{5, 0, 5}});
        hoMove& m = test::make_mover(w, path, 10, c.close);
        m.looptype = c.loop;
        m.game_object().set_position({1, 2, 3});
        w.finish_setup();
        test::run_frames(w, 30);
        EXPECT_EQ(m.game_object().position(), (Vec3{5, 0, 5}));
        EXPECT_EQ(m.currentPoint, 0);
        EXPECT_FALSE(w.log().contains("fewer than two waypoints"));
    }
}

// The last waypoint is where closed and open loops part: one goes on along the closing stretch,
// the other jumps to the first waypoint. A pause there must hold back either.
TEST(hoMove, APauseDuringTheStopAtTheLastWaypointHoldsTheMoverThere) {
    for (bool close : {true, false}) {
        SCOPED_TRACE(close ? "closed loop" : "open loop");
        World w;
        GameObject& path = test::make_path(w, square());
        hoMove& m = test::make_mover(w, path, 100, close);
        m.pathtype = PathType::linear;
        m.StopAtPoint = {0, 0, 0, 10};
        w.finish_setup();
        test::run_until(
            w, [&] { return m.currentPoint == 3; }, 1000);
        test::run_frames(w, 10);
        m.Pause();
        // Longer than the 10 s stop, so a delay that outlived the pause would show as movement.
        test::run_frames(w, 60 * 12);
        EXPECT_EQ(m.currentPoint, 3);
        EXPECT_NEAR(distance(m.game_object().position(), {100, 0, 0}), 0, 1e-3);
        m.Resume();
        test::run_frames(w, 30);
        // After half a second the closed loop is about 50 units along the closing stretch. The
        // open one has jumped to the first corner, 100 units away, and moved on, so both pass the
        // bound.
        EXPECT_GT(distance(m.game_object().position(), {100, 0, 0}), 20) << "goes on at once";
    }
}

// Missing entries are filled with zeros, meaning no stop. A list longer than the path keeps its
// extra entries, in contrast to the message tables, which are cut to length.
TEST(hoMove, StartMoveFitsTheStopListToOneEntryPerWaypoint) {
    struct Case {
        const char* name;
        std::vector<float> given;
        std::vector<float> fitted;
    };
    const Case cases[] = {
        {"unset", {}, {0, 0, 0, 0}},
        {"shorter", {0, 2}, {0, 2, 0, 0}},
        {"longer", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& path = test::make_path(w, square());
        hoMove& m = test::make_mover(w, path, 100);
        m.StopAtPoint = c.given;
        w.finish_setup();
        w.step(kFrame);
        EXPECT_EQ(m.StopAtPoint, c.fitted);
    }
}

// A restart must drop the old direction and position along the path. Stop followed by StartMove
// goes on from the current waypoint, while Reset and SetPath go back to waypoint 0; all of them
// run forward.
TEST(hoMove, ARestartRunsCleanlyForwardFromTheRightWaypoint) {
    // A straight path of five waypoints 100 apart along z.
    struct Case {
        const char* name;
        hoMove::LoopType loop;
        std::function<bool(const hoMove&)> when;
        std::function<void(hoMove&, PathManager&)> restart;
        std::vector<int> next;  // the next waypoints reached after the restart
    };
    // Waypoint 2 is passed in both directions, so the reversed flag is needed to pick the pass on
    // the way back.
    auto backward_at_2 = [](const hoMove& m) { return m.is_reversed() && m.currentPoint == 2; };
    const Case cases[] = {
        {"StartMove after Stop",
         hoMove::LoopType::loop,
         [](const hoMove& m) { return m.currentPoint == 2; },
         [](hoMove& m, PathManager&) {
             m.Stop();
             m.StartMove();
         },
         {3, 0, 1, 2}},
        {"Stop and StartMove on the way back",
         hoMove::LoopType::pingPong,
         backward_at_2,
         [](hoMove& m, PathManager&) {
             m.Stop();
             m.StartMove();
         },
         {3, 4}},
        {"Reset and StartMove on the way back",
         hoMove::LoopType::pingPong,
         backward_at_2,
         [](hoMove& m, PathManager&) {
             m.Reset();
             m.StartMove();
         },
         {1, 2, 3, 4}},
        {"SetPath on the way back",
         hoMove::LoopType::pingPong,
         backward_at_2,
         [](hoMove& m, PathManager& p) { m.SetPath(&p); },
         {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& path =
            test::make_path(w, {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {0, 0, 300}, {0, 0, 400}});
        hoMove& m = test::make_mover(w, path, 100, false);
        m.looptype = c.loop;
        w.finish_setup();
        // The way back reaches waypoint 2 after 400 units out and 200 back, about 6 s, well inside
        // the limit of 30 s.
        ASSERT_GT(test::run_until(
                      w, [&] { return c.when(m); }, 60 * 30),
                  0);
        // 20 frames are about 33 units, so the restart comes while the object stands between two
        // waypoints.
        test::run_frames(w, 20);  // part way along the next stretch
        c.restart(m, *path.get_component<PathManager>());
        EXPECT_FALSE(m.is_reversed());
        std::vector<int> seen;
        int last = m.currentPoint;
        // Ends as soon as enough waypoints have been seen, or after 10 s, so a mover that stands
        // still fails the comparison below instead of hanging the test.
        for (int f = 0; f < 60 * 10 && seen.size() < c.next.size(); ++f) {
            w.step(kFrame);
            ASSERT_GE(m.currentPoint, 0);
            ASSERT_LT(m.currentPoint, 5);
            if (m.currentPoint == last) continue;
            last = m.currentPoint;
            seen.push_back(last);
            // On the track, not on a shifted copy of it.
            Vec3 p = m.game_object().position();
            EXPECT_NEAR(p.x, 0, 1e-3);
            // The position is read at the end of the frame, by which time the mover may be up to
            // one frame's travel, about 1.67 units, past the waypoint.
            EXPECT_NEAR(p.z, 100.0f * float(last), 100 * kFrame + 1e-2) << "at " << last;
        }
        EXPECT_EQ(seen, c.next);
    }
}

TEST(hoMove, StopResetAndSetPathControlTheMover) {
    World w;
    GameObject& path = test::make_path(w, square());
    hoMove& m = test::make_mover(w, path, 100);
    m.sizeToAdd = 2;
    w.finish_setup();
    test::run_frames(w, 90);
    // Stop has to end both the movement and the routine behind it, hence the two checks: the
    // position does not drift and no routine is left.
    m.Stop();
    Vec3 held = m.game_object().position();
    test::run_frames(w, 30);
    EXPECT_EQ(m.game_object().position(), held);
    EXPECT_EQ(w.routines().live_count(), 0u);
    m.Reset();
    EXPECT_EQ(m.currentPoint, 0);
    // Reset puts the object on the first waypoint with sizeToAdd applied, so y is 2 and not 0.
    EXPECT_EQ(m.game_object().position(), (Vec3{0, 2, 0}));
    GameObject& other = test::make_path(w, {{500, 0, 0}, {500, 0, 100}});
    // SetPath starts the run by itself, with no StartMove here. The height offset carries over to
    // the new path, so y is still 2.
    m.SetPath(other.get_component<PathManager>());
    w.step(kFrame);
    EXPECT_NEAR(m.game_object().position().x, 500, 1e-3);
    EXPECT_NEAR(m.game_object().position().y, 2, 1e-3);
}

// A waypoint message that restarts the mover it came from.
class Restarter : public Component {
  public:
    // Runs in the middle of the mover's own message sending. Stop comes first to end the run that
    // made this call, then Reset returns to waypoint 0, and only then does a new run begin there.
    void restart() {
        hoMove* m = game_object().get_component<hoMove>();
        m->Stop();
        m->Reset();
        m->StartMove();
    }
    OpTable ops() const override {
        static constexpr OpEntry table[] = {op<&Restarter::restart>("restart")};
        return table;
    }
};

TEST(hoMove, AMessageThatRestartsTheMoverEndsTheOldRunAtOnce) {
    World w;
    GameObject& path = test::make_path(w, square());
    hoMove& m = test::make_mover(w, path, 100);
    m.pathtype = PathType::linear;
    m.game_object().add_component<Restarter>();
    m._messages.resize(4);
    m._messages[2].add("restart");
    w.finish_setup();
    // Waypoint 2 is reached after 2 s (frame 119); the restart puts the mover back on
    // waypoint 0, from where the new run alone goes on.
    std::vector<int> seq = point_sequence(w, m, 130);
    // 0.15 s after the restart the bike is on the first stretch again, not on the third.
    EXPECT_NEAR(m.game_object().position().x, 0, 1e-3);
    // 11 frames after the restart are about 18.3 units up the first stretch.
    EXPECT_NEAR(m.game_object().position().z, 100 * (130 - 119) / 60.0, 2);
    // Waypoint 2 does not show up, because the restart sets currentPoint back to 0 within the
    // frame that reached it.
    EXPECT_EQ(seq, (std::vector<int>{0, 1, 0})) << "the old run advanced the new one";
    // Two live routines would mean that the old run still goes on beside the new one.
    EXPECT_EQ(w.routines().live_count(), 1u);
}

// The walk clip plays while the mover travels and the idle clip during a stop. The waypoints are
// 50 apart at speed 50, so waypoint 1 is reached after 1 s and the stop there lasts another
// second.
TEST(hoMove, WalkAndIdleClipsFollowTheMover) {
    World w;
    GameObject& path = test::make_path(w, {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}});
    hoMove& m = test::make_mover(w, path, 50, false);
    m.StopAtPoint = {0, 1, 0};
    m.walkAnim = "run";
    m.idleAnim = "stand";
    m.crossfade = true;
    // The player sits on a child object and m.anim is left unset, so the mover has to look for it
    // below itself.
    auto& anim = w.create_object("rider", &m.game_object()).add_component<Animation>();
    anim.add_clip("run", 0.5f);
    anim.add_clip("stand", 1.0f);
    w.finish_setup();
    w.step(kFrame);
    EXPECT_EQ(m.anim.get(), &anim) << "found on a child when unset";
    EXPECT_EQ(anim.current(), "run");
    test::run_until(
        w, [&] { return m.currentPoint == 1; }, 200);
    w.step(kFrame);
    EXPECT_EQ(anim.current(), "stand");
    EXPECT_EQ(anim.previous(), "run") << "cross-fading over 0.2 s";
    // 0.2 s are 12 frames; after one more the fade is over and no previous clip remains.
    test::run_frames(w, 13);
    EXPECT_EQ(anim.previous(), "");
    // Together with the frames above this is more than the 1 s stop, so the mover is travelling
    // again.
    test::run_frames(w, 60);
    EXPECT_EQ(anim.current(), "run");
}

// The mover refers to objects it does not own. When one is destroyed, its handle must read as
// null, and the run, a restart and every control call must still work without it.
TEST(hoMove, WhatItKeepsMayBeDestroyedUnderIt) {
    struct Case {
        const char* name;
        std::function<void(World&, hoMove&, GameObject& path)> destroy;
        // What the mover holds of the destroyed object: gone once it is destroyed.
        std::function<const void*(const hoMove&)> kept;
        // Losing the player or one waypoint leaves a path to run, but losing the path itself
        // leaves nothing to restart on.
        bool moves_on;  // a restart still runs the path
    };
    const Case cases[] = {
        {"its animation player", [](World& w, hoMove& m, GameObject&) { w.destroy(*m.anim); },
         [](const hoMove& m) -> const void* { return m.anim.get(); }, true},
        {"a waypoint", [](World& w, hoMove&, GameObject& path) { w.destroy(*path.child(1)); },
         [](const hoMove& m) -> const void* { return m.path_waypoints()[1].get(); }, true},
        {"the path", [](World& w, hoMove&, GameObject& path) { w.destroy(path); },
         [](const hoMove& m) -> const void* { return m.pathContainer.get(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& path = test::make_path(w, square(), {"a", "b", "c", "d"});
        hoMove& m = test::make_mover(w, path, 100);
        m.walkAnim = "run";
        m.idleAnim = "stand";
        auto& anim = w.create_object("rider", &m.game_object()).add_component<Animation>();
        anim.add_clip("run", 0.5f);
        anim.add_clip("stand", 1.0f);
        w.finish_setup();
        // Half a second in, the mover is on the first stretch, so the object is destroyed during a
        // run and before waypoint 1 is reached.
        test::run_frames(w, 30);
        ASSERT_NE(c.kept(m), nullptr);
        c.destroy(w, m, path);
        // 200 frames are over 3 s, long enough to come past the place of the destroyed waypoint
        // with the old run.
        test::run_frames(w, 200);
        EXPECT_EQ(c.kept(m), nullptr) << "the mover's handle outlives what it names";
        (void)m.get_current_way_point();
        (void)m.get_way_point_for_cam();
        m.Reset();
        m.StartMove();
        Vec3 from = m.game_object().position();
        test::run_frames(w, 200);
        // A mover that runs covers about 333 units here, less than a full lap of the square, so it
        // does not happen to be back where it began.
        EXPECT_EQ(distance(m.game_object().position(), from) > 1, c.moves_on);
        // These calls are made in every case, including the one where the restart had no path, and
        // must leave no live tween behind.
        m.Pause();
        m.Resume();
        m.Stop();
        EXPECT_FALSE(w.tweens().is_alive(m.tween));
    }
}

}  // namespace
}  // namespace skv
