/*
 * Drives the rig with touch gestures and direct button calls and checks the lane, the target
 * offset and the bike's sideways position. Lanes 1, 2 and 3 lie at -14.5, 0 and 14.5, and a ride
 * starts in the middle. An accepted request changes the lane number at once, while the bike slides
 * there over the following frames, so tests call settle before they check the position. The last
 * tests cover the component that dresses the bike, sets its fuel use and passes on the lane
 * buttons.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/mesh_renderer.hpp"
#include "ride/Handle_child_Behavior.hpp"
#include "ride_rig.hpp"

namespace skv::test {
namespace {

TEST(SwipeLanes, SwipeSequencesEndInTheExpectedLane) {
    struct Case {
        std::string swipes;  // R = right, L = left
        int lane;
        float offset;
    };
    // A swipe past an outer lane is dropped, not stored up. "LLRR" goes 2, 1, 1, 2, 3 and ends on
    // the right, and "RRRL" goes 2, 3, 3, 3, 2.
    const Case cases[] = {
        {"", 2, 0},   {"R", 3, 14.5f},    {"RR", 3, 14.5f},   {"L", 1, -14.5f}, {"LL", 1, -14.5f},
        {"LR", 2, 0}, {"RLL", 1, -14.5f}, {"LLRR", 3, 14.5f}, {"RRRL", 2, 0},
    };
    for (const Case& c : cases) {
        RideRig rig;
        rig.frames(1);
        for (char s : c.swipes) {
            if (s == 'R')
                rig.swipe_right();
            else
                rig.swipe_left();
            // Swipes made during a slide are ignored, so each has to finish before the next. A
            // slide of one lane takes about 19 frames at the default speed and settle runs 40.
            rig.settle();
        }
        SCOPED_TRACE(c.swipes);
        EXPECT_EQ(rig.sw->lane(), c.lane);
        EXPECT_FLOAT_EQ(rig.sw->target_offset(), c.offset);
        // A slide stops once it is within 0.5 of its target, and a frame moves 45 / 60 = 0.75, so
        // the bike may rest a little off the exact offset.
        EXPECT_NEAR(rig.lane_x(), c.offset, 0.5f + 45.0f / 60);
        EXPECT_FALSE(rig.sw->sliding());
        EXPECT_FALSE(rig.sw->swipes_blocked());
    }
}

TEST(SwipeLanes, RefusedRequestKeepsTheLaneAndStopsAButtonSlide) {
    RideRig rig;
    rig.frames(1);
    rig.swipe_right();
    rig.settle();
    float x = rig.lane_x();
    rig.swipe_right();
    EXPECT_FALSE(rig.sw->sliding());
    rig.settle();
    // The refused swipe must not even nudge the bike, hence the comparison with the position
    // before it.
    EXPECT_FLOAT_EQ(rig.lane_x(), x);
    EXPECT_EQ(rig.sw->lane(), 3);

    // A button slide toward the middle, then a refused button request to the right halts it.
    rig.sw->move_left_btn();
    // Three frames move the bike only about 2.25 units, so it is still far from the middle when
    // the next requests come.
    rig.frames(3);
    ASSERT_TRUE(rig.sw->sliding());
    rig.sw->move_left_btn();  // accepted: target -14.5, still sliding
    rig.sw->move_left_btn();  // refused: -29 is beyond the outer lane
    EXPECT_FALSE(rig.sw->sliding());
    EXPECT_FLOAT_EQ(rig.sw->target_offset(), -14.5f);
    EXPECT_EQ(rig.sw->lane(), 1);
    // The bike halts at about 12, near the right lane, although the lane number and the target
    // already say left. Position and lane agree again only after another accepted slide.
    float stopped = rig.lane_x();
    rig.frames(10);
    EXPECT_FLOAT_EQ(rig.lane_x(), stopped);
}

TEST(SwipeLanes, RefusedButtonDuringASwipeSlideLeavesSwipesWorking) {
    RideRig rig;
    rig.frames(1);
    rig.swipe_right();  // a swipe slide toward the right lane, under way
    ASSERT_TRUE(rig.sw->sliding());
    ASSERT_TRUE(rig.sw->swipes_blocked());
    // The bike is already bound for lane 3, so one more step right has nowhere to go.
    rig.sw->move_right_btn();  // refused: halts the slide
    EXPECT_FALSE(rig.sw->sliding());
    // The halt must also lift the block on swipes. If it stayed set with no slide left to clear
    // it, the swipe below would be ignored.
    EXPECT_FALSE(rig.sw->swipes_blocked());
    float halted = rig.lane_x();
    // Well short of 14.5, which shows that the slide was cut off and had not simply arrived.
    EXPECT_LT(halted, 14);
    rig.swipe_left();
    rig.settle();
    // The lane was still 3 after the halt, so one swipe left leads to 2 and not to 1.
    EXPECT_EQ(rig.sw->lane(), 2);
    EXPECT_NEAR(rig.lane_x(), 0, 1);
}

TEST(SwipeLanes, SwipeLengthAndDirectionDecideTheRequest) {
    struct Case {
        Vec2 d;
        int lane;  // lane after the gesture
    };
    // swape_distt is 50.
    const Case cases[] = {
        {{50, 0}, 2},                    // exactly the threshold: nothing
        {{51, 0}, 3},                    // just over
        {{-51, 0}, 1},   {{40, 30}, 2},  // length 50
        {{45, 30}, 3},                   // diagonal, larger horizontal component
        {{-60, -59}, 1}, {{30, 45}, 2},  // diagonal, larger vertical component: not a lane change
        {{40, -40}, 2},                  // equal components count as vertical
        {{0, 300}, 2},
    };
    for (const Case& c : cases) {
        RideRig rig;
        rig.frames(1);
        rig.gesture({640, 360}, Vec2{640, 360} + c.d);
        rig.settle();
        SCOPED_TRACE(std::to_string(c.d.x) + "," + std::to_string(c.d.y));
        EXPECT_EQ(rig.sw->lane(), c.lane);
    }
}

TEST(SwipeLanes, ShortMovesAddUpFromWhereTheTouchBegan) {
    RideRig rig;
    rig.frames(1);
    rig.press({600, 360});
    // No single move is longer than 10 px, so only the distance from the press at 600 can reach
    // the threshold. 650 is exactly 50 away and 652 is the first position beyond it.
    for (float x = 610; x <= 650; x += 10) rig.drag({x, 360});  // 50 px in all: not yet
    EXPECT_EQ(rig.sw->lane(), 2);
    rig.drag({652, 360});
    EXPECT_EQ(rig.sw->lane(), 3);
    EXPECT_TRUE(rig.sw->swipes_blocked());
}

TEST(SwipeLanes, OneLongSwipeCrossesTwoLanes) {
    RideRig rig;
    rig.frames(1);
    rig.swipe_left();
    rig.settle();
    ASSERT_EQ(rig.sw->lane(), 1);

    rig.press({200, 360});
    rig.drag({300, 360});  // asks for the middle lane
    EXPECT_EQ(rig.sw->lane(), 2);
    // The finger keeps moving: ignored while the slide runs, then asks again.
    int frames = 0;
    float x = 300;
    // The limit of 120 frames ends the loop if the second request never comes.
    while (rig.sw->lane() == 2 && frames < 120) {
        EXPECT_TRUE(rig.sw->sliding() || rig.sw->lane() == 2);
        // By the 20th move x is 340, only 40 px past the point of the first request but 140 past
        // the press. The second request can count only because the distance still runs from where
        // the touch began.
        x += 2;
        rig.drag({x, 360});
        ++frames;
    }
    EXPECT_EQ(rig.sw->lane(), 3);
    // 14.5 - 0.5 units at 45 per second take 19 frames, the next move asks again.
    EXPECT_EQ(frames, 20);
    rig.lift();
    rig.settle();
    EXPECT_NEAR(rig.lane_x(), 14.5f, 1);
}

TEST(SwipeLanes, StillFingerAfterASlideDoesNotAskAgain) {
    RideRig rig;
    rig.frames(1);
    rig.swipe_left();
    rig.settle();
    rig.press({200, 360});
    // The finger stops 200 px from the press, far over the threshold. Distance alone must not
    // trigger another request when the slide ends; it takes a new move.
    rig.drag({400, 360});
    // Long enough for the 19-frame slide to end with many frames left over in which a repeat would
    // show.
    rig.frames(60);  // the finger rests on the screen
    EXPECT_EQ(rig.sw->lane(), 2);
    EXPECT_FALSE(rig.sw->swipes_blocked());
}

TEST(SwipeLanes, SecondGestureDuringASwipeSlideIsIgnoredButButtonsAreNot) {
    RideRig rig;
    rig.frames(1);
    rig.swipe_left();  // 4 frames: the slide is under way
    ASSERT_TRUE(rig.sw->sliding());
    // Another swipe left would be refused in the outer lane anyway, so the swipe right below is
    // the one that proves the block. All three gestures take 12 frames, less than the slide of
    // about 19.
    rig.swipe_left();
    EXPECT_EQ(rig.sw->lane(), 1);
    rig.swipe_right();
    EXPECT_EQ(rig.sw->lane(), 1);
    // The same request that the swipe just failed to make is accepted from a button, and it turns
    // the running slide round toward the middle.
    rig.sw->move_right_btn();
    EXPECT_EQ(rig.sw->lane(), 2);
    rig.settle();
    EXPECT_NEAR(rig.lane_x(), 0, 1);
}

TEST(SwipeLanes, SlideSpeedFollowsTheSavedBike) {
    struct Case {
        int saved;
        int step;
    };
    // Bikes 1 to 5 slide at 40 + 5 * number, so bike 3 gives 55. A saved 0 or a number outside the
    // range falls back to 45.
    const Case cases[] = {{0, 45}, {1, 45}, {2, 50}, {3, 55}, {4, 60}, {5, 65}, {6, 45}, {-1, 45}};
    for (const Case& c : cases) {
        RideRig rig;
        // Saved before the first frame, so the value is in place when the components start.
        rig.store().set_int("Player", c.saved);
        rig.sw->swape_distt = 50;
        rig.frames(1);
        SCOPED_TRACE(c.saved);
        EXPECT_EQ(rig.sw->lane_step(), c.step);
        rig.sw->move_right_btn();
        // Six frames cover 4.5 units at 45 and 6.5 at 65, both well short of the lane, so the
        // distance still measures the speed.
        rig.frames(6);
        EXPECT_NEAR(rig.lane_x(), 6 * float(c.step) / 60, 1e-3f);
    }
}

TEST(SwipeLanes, SlowMotionAddsTenPerGameSecond) {
    RideRig rig;
    rig.store().set_int("play_help_slow_motion", 1);
    rig.store().set_int("slow_motion", 1);
    rig.frames(1);
    rig.swipe_down();
    ASSERT_FALSE(rig.sw->in_normal());
    ASSERT_EQ(rig.sw->slow_motion_step_bonus(), 10);
    rig.sw->move_right_btn();
    rig.frames(12);  // 12 frames at time scale 0.5: 0.1 game seconds
    // The rate is 45 + 10 = 55 per game second, which gives 5.5 units. Without the bonus it would
    // be 4.5, and with unscaled time twice as much.
    EXPECT_NEAR(rig.lane_x(), 0.1f * 55, 1e-3f);
}

TEST(SwipeLanes, SlideLeansOnStraightsOnlyButMovesEverywhere) {
    struct Case {
        const char* first_waypoint;
        bool leans;
    };
    const Case cases[] = {{"Waypoint", true}, {"r", false}};
    for (const Case& c : cases) {
        RigOptions o;
        o.names = {c.first_waypoint};
        // Two rigs run the same frames and differ only in the slide. Comparing them cancels any
        // lean that comes from the speed controller.
        RideRig sliding(o), still(o);
        // Both rigs run first, so that the waypoint's name has been taken into account before the
        // slide begins.
        sliding.frames(2);
        still.frames(2);
        sliding.sw->move_right_btn();
        sliding.frames(5);
        still.frames(5);
        SCOPED_TRACE(c.first_waypoint);
        EXPECT_EQ(sliding.psb->at_turn, !c.leans);
        EXPECT_NEAR(sliding.lane_x(), 5 * 45.0f / 60, 1e-3f);
        float a = sliding.body->local_euler().z, b = still.body->local_euler().z;
        if (c.leans)
            EXPECT_GT(std::fabs(delta_angle(a, b)), 1.0f);  // leaning toward 315
        else
            EXPECT_FLOAT_EQ(a, b);
    }
}

TEST(SwipeLanes, NoLaneChangeWhileDisabled) {
    RideRig rig;
    rig.frames(1);
    // Only the speed controller is told of the death, so the lane control has to stop taking
    // swipes as a result of that call.
    rig.psb->death();
    rig.swipe_right();
    rig.settle();
    EXPECT_EQ(rig.sw->lane(), 2);
    EXPECT_FLOAT_EQ(rig.lane_x(), 0);
}

struct Dressed {
    RideRig rig;
    Handle_child_Behavior* hcb = nullptr;
    MeshRenderer* bike_mesh = nullptr;
    MeshRenderer* rider_mesh = nullptr;
    std::array<TextureRef, 5> bikes, riders;

    Dressed() {
        // The component below is given the bike but neither renderer, so it must reach both meshes
        // through this hierarchy. Keep the names and the nesting as they are.
        GameObject& hp = rig.w.create_object("heavy_parnt", rig.bike);
        GameObject& h = rig.w.create_object("heavy", &hp);
        bike_mesh = &rig.w.create_object("bike_crb", &h).add_component<MeshRenderer>();
        rider_mesh = &rig.w.create_object("biker-v3", &h).add_component<MeshRenderer>();
        hcb = &rig.bike_parent->add_component<Handle_child_Behavior>();
        hcb->heavy = rig.bike;
        for (int i = 0; i < 5; ++i) {
            // Each texture has its own shade, red for bikes and green for riders, and is kept here
            // so that a test can tell which index was put on.
            bikes[size_t(i)] = make_solid_texture({float(i) / 5, 0, 0, 1});
            riders[size_t(i)] = make_solid_texture({0, float(i) / 5, 0, 1});
        }
        hcb->bike_texture = bikes;
        hcb->biker_texture = riders;
        // A known starting value, so that the cases can tell fuel use that was set from fuel use
        // left alone.
        rig.fuel->fuel_consuption = 0.02f;
    }
};

TEST(HandleChildBehavior, DressesTheBikeAndSetsFuelUseBySavedBike) {
    struct Case {
        int saved;
        bool at_intro;
        size_t texture;
        float fuel;
    };
    // Bikes 2 to 5 take the texture at their number less one; 0, 1 and the unknown 9 take the
    // first and leave the fuel use at 0.02. The last case shows that at_intro still dresses bike 3
    // but doesn't change its fuel use.
    const Case cases[] = {
        {0, false, 0, 0.02f},  {1, false, 0, 0.02f},   {2, false, 1, 0.0135f},
        {3, false, 2, 0.015f}, {4, false, 3, 0.0135f}, {5, false, 4, 0.0135f},
        {9, false, 0, 0.02f},  {3, true, 2, 0.02f},
    };
    for (const Case& c : cases) {
        Dressed d;
        d.rig.store().set_int("Player", c.saved);
        d.hcb->at_intro = c.at_intro;
        // The bike starts switched off to show that it gets switched on. The component can do so
        // because it sits on the parent, which stays active.
        d.rig.bike->set_active(false);
        d.rig.frames(1);
        SCOPED_TRACE(c.saved);
        EXPECT_TRUE(d.rig.bike->active_self());
        EXPECT_TRUE(d.hcb->player_is_heavy);
        EXPECT_EQ(d.bike_mesh->material.main_texture, d.bikes[c.texture]);
        EXPECT_EQ(d.rider_mesh->material.main_texture, d.riders[c.texture]);
        EXPECT_FLOAT_EQ(d.rig.fuel->fuel_consuption, c.fuel);
    }
}

TEST(HandleChildBehavior, LaneButtonsActOnlyWhileTheBikeIsHeavy) {
    Dressed d;
    d.rig.frames(1);
    // The messages go to the bike's parent, where the component sits, and it passes them on to the
    // lane control on the bike.
    d.rig.bike_parent->send_message("swap_right");
    EXPECT_EQ(d.rig.sw->lane(), 3);
    d.rig.bike_parent->send_message("swap_left");  // accepted during the slide
    EXPECT_EQ(d.rig.sw->lane(), 2);
    d.hcb->player_is_heavy = false;
    d.rig.bike_parent->send_message("swap_left");
    // From lane 2 a step left would be allowed and would give 1, so staying at 2 shows that the
    // message was ignored and not refused at the edge.
    EXPECT_EQ(d.rig.sw->lane(), 2);
}

}  // namespace
}  // namespace skv::test
