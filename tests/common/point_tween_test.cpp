/*
 * Checks tweens that carry an object to a single point: arrival on the exact frame, easing, time
 * scales, calls by name, turning and removal. The tests step the whole world, so its clock feeds
 * the tweens and its time scale slows them. A tween that arrives removes itself, and its handle
 * then reports it dead. The completion call may create the next tween, which is how the Calls
 * component strings several moves together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/world.hpp"

namespace skv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Counts the calls that a point tween makes on its object; on arrival it can start the next.
class Calls : public Component {
  public:
    int updates = 0, arrivals = 0;
    std::vector<Vec3> next;  // points to move on to, one per arrival
    float speed = 10;
    void tick() { ++updates; }
    void arrived() {
        ++arrivals;
        // arrivals is already counted up, so the first arrival takes next[0]. Once the list is
        // used up nothing new is created and the chain ends.
        if (size_t(arrivals) <= next.size()) {
            PointOptions o;
            o.on_complete = "arrived";
            // Runs from inside the tween's own completion call, so the manager has to accept a new
            // tween while it is stepping.
            world().tweens().create_point(Handle<GameObject>(&game_object()),
                                          next[size_t(arrivals - 1)], o, speed);
        }
    }
    OpTable ops() const override {
        static constexpr OpEntry table[] = {op<&Calls::tick>("tick"),
                                            op<&Calls::arrived>("arrived")};
        return table;
    }
};

TEST(PointTween, SpeedAndDurationReachThePointOnTime) {
    struct Case {
        bool speed_based;
        float value;
        int frames_to_arrive;  // 30 units
    };
    // For 30 units: 30 per second takes 60 frames, 60 per second takes 30, and a duration of 0.5 s
    // takes 30 whatever the distance.
    for (Case c : {Case{true, 30, 60}, Case{true, 60, 30}, Case{false, 0.5f, 30}}) {
        World w;
        GameObject& o = w.create_object("o");
        PointOptions opt;
        opt.speed_based = c.speed_based;
        TweenHandle h = w.tweens().create_point(Handle<GameObject>(&o), {0, 0, 30}, opt, c.value);
        // Starts at 1 to stop one frame short. The next step must arrive exactly, even though many
        // sixtieths added up may fall slightly short of the full time.
        for (int f = 1; f < c.frames_to_arrive; ++f) w.step(kFrame);
        EXPECT_LT(o.position().z, 30.0f);
        EXPECT_TRUE(w.tweens().is_alive(h));
        w.step(kFrame);
        EXPECT_FLOAT_EQ(o.position().z, 30.0f);
        EXPECT_FALSE(w.tweens().is_alive(h)) << "an arrived tween is gone";
    }
}

TEST(PointTween, EaseShapesTheWayAndTimeScaleSlowsIt) {
    World w;
    GameObject& a = w.create_object("a");
    GameObject& b = w.create_object("b");
    PointOptions lin, ease;
    lin.speed_based = ease.speed_based = false;
    ease.ease = Ease::in_quad;
    w.tweens().create_point(Handle<GameObject>(&a), {0, 0, 100}, lin, 1);
    w.tweens().create_point(Handle<GameObject>(&b), {0, 0, 100}, ease, 1);
    for (int f = 0; f < 30; ++f) w.step(kFrame);
    EXPECT_NEAR(a.position().z, 50, 0.01);
    // At half time in_quad gives 0.5 * 0.5 = 0.25, a quarter of the way, where the linear tween is
    // at half.
    EXPECT_NEAR(b.position().z, 25, 0.01);

    World s;
    GameObject& o = s.create_object("o");
    TweenHandle h = s.tweens().create_point(Handle<GameObject>(&o), {0, 0, 100}, lin, 1);
    s.clock().set_time_scale(0.5f);
    for (int f = 0; f < 60; ++f) s.step(kFrame);
    EXPECT_NEAR(o.position().z, 50, 0.01) << "game time follows the time scale";
    s.tweens().pause_target(&o);
    for (int f = 0; f < 60; ++f) s.step(kFrame);
    EXPECT_NEAR(o.position().z, 50, 0.01);
    s.tweens().play_target(&o);
    // The tween's own scale multiplies with the clock's: 2 * 0.5 runs at normal speed again. The
    // remaining half takes 30 frames, and the other 30 must not carry the object past its goal.
    s.tweens().get_point(h)->set_time_scale(2);
    for (int f = 0; f < 60; ++f) s.step(kFrame);
    EXPECT_FLOAT_EQ(o.position().z, 100);
}

TEST(PointTween, CallsByNameEveryFrameAndOnArrivalWhichMayStartTheNextMove) {
    World w;
    GameObject& o = w.create_object("o");
    Calls& calls = o.add_component<Calls>();
    calls.next = {{0, 0, 20}, {10, 0, 20}};
    w.finish_setup();
    PointOptions opt;
    opt.on_update = "tick";
    opt.on_complete = "arrived";
    w.tweens().create_point(Handle<GameObject>(&o), {0, 0, 10}, opt, 10);  // 1 s
    for (int f = 0; f < 60; ++f) w.step(kFrame);
    EXPECT_EQ(calls.updates, 60);
    EXPECT_EQ(calls.arrivals, 1);
    EXPECT_FLOAT_EQ(o.position().z, 10) << "the next move starts in the next frame";
    // Two more legs of 10 units at speed 10 need exactly 120 frames, so no frame may be lost
    // between arriving and setting out again. The third arrival finds the list empty.
    for (int f = 0; f < 120; ++f) w.step(kFrame);
    EXPECT_EQ(calls.arrivals, 3);
    EXPECT_FLOAT_EQ(o.position().x, 10);
    EXPECT_EQ(w.tweens().live_count(), 0u);
}

TEST(PointTween, TurnsTowardTheTravelDirectionOverItsTurnTime) {
    World w;
    GameObject& o = w.create_object("o");
    PointOptions opt;
    opt.orient = true;
    opt.turn_time = 0.5f;
    w.tweens().create_point(Handle<GameObject>(&o), {100, 0, 0}, opt, 10);  // to +x: yaw 90
    // 15 frames are 0.25 s, half the turn time, so half of the 90 degrees. The move itself takes
    // 10 s, so the later check finds the turn finished and held while the object still travels.
    for (int f = 0; f < 15; ++f) w.step(kFrame);
    EXPECT_NEAR(o.euler().y, 45, 0.5);
    for (int f = 0; f < 30; ++f) w.step(kFrame);
    EXPECT_NEAR(o.euler().y, 90, 0.01);
}

TEST(PointTween, KilledWithItsTargetAndByTargetWithoutTouchingOthers) {
    World w;
    GameObject& a = w.create_object("a");
    GameObject& b = w.create_object("b");
    PointOptions opt;
    TweenHandle ha = w.tweens().create_point(Handle<GameObject>(&a), {0, 0, 100}, opt, 10);
    TweenHandle hb = w.tweens().create_point(Handle<GameObject>(&b), {0, 0, 100}, opt, 10);
    std::vector<Vec3> pts{{0, 0, 0}, {0, 0, 50}};
    TweenHandle path = w.tweens().create_path(Handle<GameObject>(&b), pts, PathOptions{}, 10);
    w.tweens().kill_target(&a);
    EXPECT_FALSE(w.tweens().is_alive(ha));
    EXPECT_TRUE(w.tweens().is_alive(hb));
    // Both kinds of tween share one handle type, so each lookup must check the kind and give null
    // for the other.
    EXPECT_EQ(w.tweens().get(hb), nullptr) << "a point tween's handle names no path tween";
    EXPECT_EQ(w.tweens().get_point(path), nullptr);
    w.destroy(b);
    // Two frames pass before the count, so the tweens need not vanish inside destroy() itself. A
    // count of zero covers the path tween on b as well.
    w.step(kFrame);
    w.step(kFrame);
    EXPECT_FALSE(w.tweens().is_alive(hb));
    EXPECT_EQ(w.tweens().live_count(), 0u);
}

TEST(PointTween, NoSpeedStandsStill) {
    World w;
    GameObject& o = w.create_object("o");
    // Zero speed gives no finite travel time. The tween must neither jump to its goal nor count as
    // arrived, so it stays alive.
    TweenHandle h = w.tweens().create_point(Handle<GameObject>(&o), {0, 0, 10}, PointOptions{}, 0);
    for (int f = 0; f < 60; ++f) w.step(kFrame);
    EXPECT_FLOAT_EQ(o.position().z, 0);
    EXPECT_TRUE(w.tweens().is_alive(h));
}

}  // namespace
}  // namespace skv
