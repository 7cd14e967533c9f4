/*
 * Runs path tweens in small time steps and compares the object's position with distances worked
 * out beforehand; shorter tests check angle math, seeded random numbers and queued input. The
 * fixture creates one object, has the world's tween manager build a tween on it and hands back a
 * reference to that tween. The fixture tests then call play() and step the manager directly, so
 * they choose the time step themselves. Tweens on equal points share one geometry, yet keep their
 * own progress and anchor.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

struct TweenFixture : ::testing::Test {
    World w;
    GameObject* obj = nullptr;
    void SetUp() override { obj = &w.create_object("runner"); }
    // Puts the object on the first point before laying the tween. A path is anchored where its
    // object stands, so this makes the listed points and the world positions agree. pts must not
    // be empty. The manager owns the returned tween, so the reference is good while the tween
    // lives; a test that kills it takes the handle through out and asks that instead.
    PathTween& make(const std::vector<Vec3>& pts, PathOptions o, float value,
                    TweenHandle* out = nullptr) {
        obj->set_position(pts[0]);
        TweenHandle h = w.tweens().create_path(Handle<GameObject>(obj), pts, o, value);
        if (out) *out = h;
        return *w.tweens().get(h);
    }
};

TEST_F(TweenFixture, SpeedBasedTweensKeepTheirSpeedAlongACurve) {
    PathOptions o;
    o.type = PathType::catmull_rom;
    o.closed = true;
    // Uneven spacing makes a naive parameter speed up and slow down.
    PathTween& t = make({{0, 0, 0}, {40, 0, 10}, {50, 0, 80}, {-20, 0, 60}, {-30, 0, 20}}, o, 30);
    t.play();
    Vec3 prev = obj->position();
    float lo = 1e9f, hi = 0;
    // A speed of 30 over 1/60 s is 0.5 units per step. 200 steps cover about 100 units, so the run
    // crosses from the short first stretch into the longer second one. Both the shortest and the
    // longest step must stay near 0.5; an average would hide a change of speed.
    for (int i = 0; i < 200; ++i) {
        w.tweens().step(1.0f / 60);
        float d = distance(prev, obj->position());
        prev = obj->position();
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    EXPECT_NEAR(lo, 0.5f, 0.02f);
    EXPECT_NEAR(hi, 0.5f, 0.02f);
}

TEST_F(TweenFixture, PartialPathsRestartTheStretchAndMinusOneMeansTheEnds) {
    PathOptions o;
    o.type = PathType::linear;
    o.closed = true;
    PathTween& t = make({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, o, 10);
    t.play();
    // Points 1 to 2 are 10 units, 1 s at speed 10. After 30 steps the object is halfway, at x = 5;
    // the next 40 run past the end and must be clamped there.
    t.use_partial_path(1, 2);
    EXPECT_NEAR(obj->position().z, 10, 1e-4) << "put back to the stretch's start at once";
    for (int i = 0; i < 30; ++i) w.tweens().step(1.0f / 60);
    EXPECT_NEAR(obj->position().x, 5, 1e-3);
    EXPECT_FALSE(t.is_complete());
    for (int i = 0; i < 40; ++i) w.tweens().step(1.0f / 60);
    EXPECT_TRUE(t.is_complete());
    EXPECT_NEAR(obj->position().x, 10, 1e-4) << "stops at the stretch's end";
    // The finished tween is still there to be played again, unlike a point tween, which is gone
    // once it arrives.
    t.play();
    t.use_partial_path(3, -1);  // the closing stretch
    for (int i = 0; i < 70; ++i) w.tweens().step(1.0f / 60);
    EXPECT_TRUE(t.is_complete());
    EXPECT_NEAR(distance(obj->position(), {0, 0, 0}), 0, 1e-3);
    // On a closed path index 4 is the return to point 0. The length counts from the start of the
    // whole path, not of the stretch: four sides of 10 make 40.
    EXPECT_NEAR(t.length_at_point(4), 40, 1e-3);
}

TEST_F(TweenFixture, TimeScaleZeroHaltsAndPauseAndPlayActOnTheTarget) {
    PathOptions o;
    o.type = PathType::linear;
    TweenHandle h;
    PathTween& t = make({{0, 0, 0}, {0, 0, 100}}, o, 60, &h);
    t.play();
    t.set_time_scale(0);
    for (int i = 0; i < 10; ++i) w.tweens().step(1.0f / 60);
    EXPECT_NEAR(obj->position().z, 0, 1e-5);
    t.set_time_scale(0.5f);
    // One second at speed 60 and half scale covers 30 of the 100 units, so the tween is still
    // under way when it is paused, and is_playing() turns false through the pause and not through
    // arrival.
    for (int i = 0; i < 60; ++i) w.tweens().step(1.0f / 60);
    EXPECT_NEAR(obj->position().z, 30, 1e-3);
    w.tweens().pause_target(obj);
    EXPECT_FALSE(t.is_playing());
    w.tweens().play_target(obj);
    EXPECT_TRUE(t.is_playing());
    w.tweens().kill_target(obj);
    // Asks the handle, because the reference t must not be used once its tween is killed.
    EXPECT_FALSE(w.tweens().is_alive(h));
}

TEST_F(TweenFixture, OrientsAlongThePathWithLockedAxesAndPositions) {
    PathOptions o;
    o.type = PathType::linear;
    o.orient = true;
    o.lock_rotation = kAxisX;
    o.lock_position = kAxisY;
    obj->set_euler({10, 0, 0});
    // The path climbs 45 over 100, a slope of about 24 degrees. After 5 units y would have risen
    // by about 2 and the pitch would follow the slope, so both locks show in the result.
    PathTween& t = make({{0, 5, 0}, {100, 50, 0}}, o, 10);
    obj->set_position({0, 5, 0});
    t.play();
    w.tweens().step(0.5f);
    EXPECT_NEAR(obj->position().y, 5, 1e-4) << "y is held";
    EXPECT_NEAR(obj->euler().y, 90, 0.5) << "faces +x, a right turn";
    EXPECT_NEAR(obj->euler().x, 10, 0.5) << "pitch is held";
}

TEST_F(TweenFixture, RelativePathsAnchorAtTheObject) {
    PathOptions o;
    o.type = PathType::linear;
    PathTween& t = make({{0, 0, 0}, {0, 0, 10}}, o, 10);
    // Moved after creation but before play(): reaching x = 100 shows that the anchor is not fixed
    // when the tween is created.
    obj->set_position({100, 0, 0});
    t.play();
    w.tweens().step(0.5f);
    EXPECT_NEAR(obj->position().x, 100, 1e-4);
    EXPECT_NEAR(obj->position().z, 5, 1e-4);
}

TEST_F(TweenFixture, TimeBasedTweensShareTheDurationByLengthAndEase) {
    PathOptions o;
    o.type = PathType::linear;
    o.speed_based = false;
    o.ease = Ease::in_out_quad;
    PathTween& t = make({{0, 0, 0}, {0, 0, 10}, {0, 0, 30}}, o, 3);  // 3 s for 30 units
    t.play();
    t.use_partial_path(1, -1);  // 20 units: 2 s
    // Half of the 2 s gives fraction 0.5, which in_out_quad leaves at 0.5: 10 of the 20 units
    // beyond point 1 at z = 10, so z = 20. Keeping the full 3 s would give about 14.4.
    w.tweens().step(1.0f);
    EXPECT_NEAR(obj->position().z, 20, 1e-3) << "half way, the ease is symmetric";
    w.tweens().step(1.0f);
    EXPECT_TRUE(t.is_complete());
}

TEST(PathGeometry, TweensOnTheSamePointsShareOneGeometryAndOthersGetTheirOwn) {
    World w;
    TweenManager& tw = w.tweens();
    std::vector<Vec3> pts{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    auto a = tw.share_path(pts, PathType::catmull_rom, true);
    auto b = tw.share_path(pts, PathType::catmull_rom, true);
    EXPECT_EQ(a, b) << "the same points and shape give the same geometry";
    EXPECT_NE(a, tw.share_path(pts, PathType::catmull_rom, false)) << "open is another shape";
    EXPECT_NE(a, tw.share_path(pts, PathType::linear, true)) << "straight is another shape";
    std::vector<Vec3> moved = pts;
    // A shift of a thousandth is enough for a separate geometry, so points are not matched with a
    // coarse tolerance.
    moved[2].x += 0.001f;
    auto c = tw.share_path(moved, PathType::catmull_rom, true);
    EXPECT_NE(a, c) << "a moved point is another path";
    EXPECT_EQ(c->points()[2].x, moved[2].x);
    EXPECT_GT(c->total_length(), a->total_length());

    // Two tweens on one geometry run apart: each has its own place, speed and anchor.
    GameObject& r1 = w.create_object("r1");
    GameObject& r2 = w.create_object("r2");
    r2.set_position({0, 5, 0});
    PathOptions o;
    TweenHandle h1 = tw.create_path(Handle<GameObject>(&r1), a, o, 10);
    TweenHandle h2 = tw.create_path(Handle<GameObject>(&r2), a, o, 20);
    EXPECT_EQ(&tw.get(h1)->geometry(), &tw.get(h2)->geometry());
    tw.get(h1)->play();
    tw.get(h2)->play();
    for (int i = 0; i < 30; ++i) tw.step(1.0f / 60);
    EXPECT_NEAR(tw.get(h1)->distance_along(), 5, 1e-3);
    EXPECT_NEAR(tw.get(h2)->distance_along(), 10, 1e-3);
    EXPECT_NEAR(r2.position().y, 5, 1e-4) << "laid from where its own object stood";
    EXPECT_NEAR(r1.position().y, 0, 1e-4);

    // A geometry lives while something runs on it, and a dead one is laid anew.
    const PathGeometry* old = a.get();
    // The test's own references must go first, or they would keep the geometry alive after both
    // tweens are killed. From here on old serves as an address to compare with and is not
    // dereferenced.
    a.reset();
    b.reset();
    tw.kill(h1);
    EXPECT_EQ(tw.share_path(pts, PathType::catmull_rom, true).get(), old) << "h2 still runs on it";
    tw.kill(h2);
    // The open and the straight geometry asked for earlier died with their temporaries, which
    // leaves the one that c holds.
    EXPECT_EQ(tw.shared_path_count(), 1u) << "only the moved path is still held";
}

TEST(Math, AngleLerpTakesTheShortWayAndMapIntervalClamps) {
    // The short way from 10 to 350 is 20 degrees backwards, so the middle is 0 and not 180.
    EXPECT_NEAR(lerp_angle(10, 350, 0.5f), 0, 1e-4);
    // Going from 0 to 330 by the short way may end at -30, hence the wrap before comparing.
    EXPECT_NEAR(wrap_degrees(lerp_angle(0, 330, 1)), 330, 1e-4);
    EXPECT_NEAR(lerp_angle(0, 90, 2), 90, 1e-4) << "fraction clamped";
    EXPECT_EQ(map_interval(5, 0, 10, 100, 200), 150);
    EXPECT_EQ(map_interval(-1, 0, 10, 100, 200), 100);
    EXPECT_EQ(map_interval(10, 0, 10, 100, 200), 200);
    Quat q = Quat::euler({20, 30, 40});
    Vec3 e = q.to_euler();
    EXPECT_NEAR(e.x, 20, 1e-3);
    EXPECT_NEAR(e.y, 30, 1e-3);
    EXPECT_NEAR(e.z, 40, 1e-3);
}

TEST(Random, RangesIncludeBothEndsAndRepeatBySeed) {
    Random a(42), b(42);
    bool lo = false, hi = false;
    for (int i = 0; i < 2000; ++i) {
        int v = a.range_int(3, 6);
        EXPECT_EQ(v, b.range_int(3, 6));
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 6);
        lo |= v == 3;
        hi |= v == 6;
        float f = a.range_float(1, 2);
        // Drawn and dropped to keep b in step with a; without it the next integers would come from
        // different places in the two sequences.
        b.range_float(1, 2);
        ASSERT_GE(f, 1);
        ASSERT_LE(f, 2);
    }
    EXPECT_TRUE(lo && hi);
    EXPECT_EQ(a.range_int(5, 5), 5);
}

TEST(Input, TouchPhasesFollowTheQueuedEventsOnePhasePerFrame) {
    InputState in;
    in.pointer_down({10, 10});
    in.pointer_move({20, 10});
    in.pointer_move({40, 10});
    in.pointer_up();
    std::vector<TouchPhase> seen;
    for (int i = 0; i < 4; ++i) {
        // Four events give three phases: both moves are waiting when the second frame begins and
        // merge into one. The fourth frame has no touch, so touch() is not asked.
        in.begin_frame();
        if (in.touch_count()) seen.push_back(in.touch().phase);
    }
    EXPECT_EQ(seen,
              (std::vector<TouchPhase>{TouchPhase::began, TouchPhase::moved, TouchPhase::ended}));
    in.pointer_down({5, 5});
    in.begin_frame();
    in.begin_frame();
    EXPECT_EQ(in.touch().phase, TouchPhase::stationary);
    in.press_back();
    in.begin_frame();
    EXPECT_TRUE(in.back_pressed());
    in.begin_frame();
    EXPECT_FALSE(in.back_pressed());
}

TEST(Input, KeySwipesTravelTheTouchPath) {
    InputState in;
    in.set_screen_size({1280, 720});
    in.queue_swipe(SwipeDirection::up);
    in.begin_frame();
    Vec2 start = in.touch().position;
    // The touch begins in the first frame and covers the whole swipe length in the second, in a
    // single move.
    in.begin_frame();
    EXPECT_EQ(in.touch().phase, TouchPhase::moved);
    EXPECT_NEAR(in.touch().position.y - start.y, InputState::kKeySwipeLength, 1e-4) << "up is +y";
}

}  // namespace
}  // namespace skv
