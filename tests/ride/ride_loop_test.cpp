// The mover and the speed controller together on a closed looping track.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/animation.hpp"
#include "common/world.hpp"
#include "ride/hoMove.hpp"
#include "ride/player_speed_and_bend.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

using test::kFrame;

// A rounded rectangle: long straights ("Waypoint"), right-hand corners ("r") of eight
// waypoints each, and one left-hand kink ("l") on the back straight.
void build_track(std::vector<Vec3>& pts, std::vector<std::string>& names) {
    // Both vectors grow in step, so a name and its position share an index. Four sides of 10 + 8
    // waypoints make 72 in all.
    Vec3 p{0, 0, 0};
    float heading = 0;  // degrees, 0 = +z, positive turns right
    auto add = [&](const char* name, float len, float turn) {
        pts.push_back(p);
        names.push_back(name);
        // The turn is applied before the step, so a waypoint's turn bends the segment that leaves
        // it, not the one that arrives.
        heading += turn;
        p += Vec3{std::sin(heading * kDeg2Rad), 0, std::cos(heading * kDeg2Rad)} * len;
    };
    for (int side = 0; side < 4; ++side) {
        // The kink turns 10 degrees left at waypoint 4 and back at waypoint 5, so the straight
        // ends on the heading it began with and the next corner still starts square.
        for (int i = 0; i < 10; ++i)
            add(side == 2 && i == 4 ? "l" : "Waypoint", 60,
                side == 2 && i == 4 ? -10 : (side == 2 && i == 5 ? 10 : 0));
        // Eight turns of 11.25 degrees make 90, and four such corners bring the heading round to
        // where it started.
        for (int i = 0; i < 8; ++i) add("r", 20, 90.0f / 8);
    }
}

struct LoopRig {
    World w{5};
    hoMove* mover = nullptr;
    player_speed_and_bend* psb = nullptr;
    GameObject* body = nullptr;
    std::vector<std::string> names;

    LoopRig() {
        std::vector<Vec3> pts;
        build_track(pts, names);
        GameObject& path = test::make_path(w, pts, names);
        mover = &test::make_mover(w, path, 20);
        mover->orientToPath = true;
        // The bike hangs under the mover's object, so the mover carries it along the track while
        // the lean shows separately on its child, the body.
        GameObject& bike = w.create_object("bike", &mover->game_object());
        bike.set_tag("Player");
        body = &w.create_object("body", &bike);
        w.create_object("cam", &bike).set_tag("Cam_follow");
        psb = &bike.add_component<player_speed_and_bend>();
        psb->player_homove_parent = &mover->game_object();
        psb->rotation_obj = body;
        // The aims the test checks against: 150 on straights and 70 in turns, from a start at 20.
        psb->straight_speed = 150;
        psb->turn_speed = 70;
        psb->acceleration = 40;
        psb->turn_reduction = 60;
        psb->turn_angle = 30;
        w.finish_setup();
    }
};

TEST(RideLoop, TheBikeLapsSettlingAtItsAimsAndLeaningAtTurns) {
    LoopRig r;
    int n = int(r.names.size());
    std::vector<int> seq{0};
    float max_straight = 0, min_turn = 1e9f;
    float lean_r = 0, lean_l = 0;
    for (int f = 0; f < 60 * 150; ++f) {
        r.w.step(kFrame);
        int cp = r.mover->currentPoint;
        // A waypoint is logged only when it changes, however many frames are spent on it. At about
        // 155 units per second a frame covers under 3 units, far less than the shortest spacing of
        // 20, so none can be jumped over.
        if (cp != seq.back()) seq.push_back(cp);
        const std::string& here = r.names[size_t(cp)];
        float lean = r.body->local_euler().z;
        if (here == "Waypoint") max_straight = std::max(max_straight, r.mover->speed);
        // The first 600 frames, ten seconds, are left out so that the run-up from the starting
        // speed doesn't count toward the corner minimum.
        if (here == "r" && f > 600) {
            min_turn = std::min(min_turn, r.mover->speed);
            lean_r = lean;
        }
        if (here == "l") lean_l = lean;
    }
    // Every waypoint in order, wrapping from the last to the first, lap after lap.
    ASSERT_GT(seq.size(), size_t(2 * n));
    for (size_t i = 1; i < seq.size(); ++i) EXPECT_EQ(seq[i], (seq[i - 1] + 1) % n) << "at " << i;
    // Speeds stay within the aims and the dead band above them.
    EXPECT_LE(max_straight, 150 + 5 + 1e-3);
    // The lower bounds show that the speed really climbs to its aim; the upper ones alone would
    // pass for a bike that barely moves.
    EXPECT_GT(max_straight, 140);
    EXPECT_GT(min_turn, 60);
    EXPECT_LT(min_turn, 75);
    // Right turns lean to 360 - 30; the left kink leans toward 30.
    EXPECT_GT(lean_r, 300);
    // The kink lasts one 60-unit segment against 160 units for a corner, so the left lean only has
    // to have begun, not to have reached 30.
    EXPECT_LT(lean_l, 40);
    EXPECT_GT(lean_l, 0.5);
}

TEST(RideLoop, WalkAndIdleClipsFollowTheMover) {
    World w;
    GameObject& path = test::make_path(w, {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}});
    hoMove& m = test::make_mover(w, path, 50, false);
    // One entry per waypoint: a stop of one second at the middle one, none at the ends.
    m.StopAtPoint = {0, 1, 0};
    m.walkAnim = "run";
    m.idleAnim = "stand";
    m.crossfade = true;
    auto& anim = w.create_object("rider", &m.game_object()).add_component<Animation>();
    anim.add_clip("run", 0.5f);
    anim.add_clip("stand", 1.0f);
    w.finish_setup();
    w.step(kFrame);
    EXPECT_EQ(m.anim, &anim) << "found on a child when unset";
    EXPECT_EQ(anim.current(), "run");
    test::run_until(
        w, [&] { return m.currentPoint == 1; }, 200);
    // One more frame lets the stop take effect on the clips.
    w.step(kFrame);
    EXPECT_EQ(anim.current(), "stand");
    EXPECT_EQ(anim.previous(), "run") << "cross-fading over 0.2 s";
    // The fade of 0.2 s is 12 frames, so 13 go just past its end while the stop still holds.
    test::run_frames(w, 13);
    EXPECT_EQ(anim.previous(), "");
    // Together with the frames above this outlasts the one-second stop, so the mover is under way
    // again and the walking clip is back.
    test::run_frames(w, 60);
    EXPECT_EQ(anim.current(), "run");
}

}  // namespace
}  // namespace skv
