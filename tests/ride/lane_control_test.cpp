/*
 * Drives a simulated ride by touch and by direct calls, and checks three things in turn: lane
 * changes, the boost and slow-motion effects, and what gestures do while a tutorial page is open.
 * The rig turns presses, drags and lifts into frames, and the swipe component answers by changing
 * its lane target, its motion switch, the clock's time scale and the saved charges. Slides and
 * effects count game time, so their length in frames depends on the time scale in force. Tests
 * that need saved flags or a saved bike from the start write them before the first frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "ride/time_reasons.hpp"
#include "ride_rig.hpp"

namespace skv::test {
namespace {

// ---- Lanes ----

TEST(SwipeLanes, SwipeSequencesEndInTheExpectedLane) {
    struct Case {
        std::string swipes;  // R = right, L = left
        int lane;
        float offset;
    };
    // Lanes 1, 2 and 3 lie at -14.5, 0 and 14.5. A swipe past an outer lane is dropped, not
    // remembered: LLRR goes 1, 1, 2, 3.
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
            // Each slide has to finish first, since a swipe made during a swipe slide is ignored.
            rig.settle();
        }
        SCOPED_TRACE(c.swipes);
        EXPECT_EQ(rig.sw->lane(), c.lane);
        EXPECT_FLOAT_EQ(rig.sw->target_offset(), c.offset);
        // A slide stops once it is within 0.5 of its target, and the extra 45 / 60 allows for one
        // frame's step at the default speed.
        EXPECT_NEAR(rig.lane_x(), c.offset, 0.5f + 45.0f / 60);
        EXPECT_FALSE(rig.sw->sliding());
        EXPECT_FALSE(rig.sw->swipes_blocked());
    }
}

TEST(SwipeLanes, RefusedRequestKeepsTheLaneAndLeavesARunningSlideAlone) {
    RideRig rig;
    rig.frames(1);
    rig.swipe_right();
    rig.settle();
    float x = rig.lane_x();
    rig.swipe_right();
    EXPECT_FALSE(rig.sw->sliding());
    rig.settle();
    EXPECT_FLOAT_EQ(rig.lane_x(), x);
    EXPECT_EQ(rig.sw->lane(), 3);

    // A button slide toward the left lane goes on past a refused button request.
    rig.sw->move_left_btn();
    // Three frames cover 2.25 units, so the slide back from the right lane is still far from the
    // middle when the next press comes.
    rig.frames(3);
    ASSERT_TRUE(rig.sw->sliding());
    rig.sw->move_left_btn();  // accepted: target -14.5, still sliding
    rig.sw->move_left_btn();  // refused: -29 is beyond the outer lane
    EXPECT_TRUE(rig.sw->sliding());
    EXPECT_FLOAT_EQ(rig.sw->target_offset(), -14.5f);
    EXPECT_EQ(rig.sw->lane(), 1);
    rig.settle();
    EXPECT_FALSE(rig.sw->sliding());
    EXPECT_NEAR(rig.lane_x(), -14.5f, 0.5f);
}

TEST(SwipeLanes, RefusedButtonDuringASwipeSlideLetsItFinish) {
    RideRig rig;
    rig.frames(1);
    rig.swipe_right();  // a swipe slide toward the right lane, under way
    ASSERT_TRUE(rig.sw->sliding());
    ASSERT_TRUE(rig.sw->swipes_blocked());
    // The target is already the right lane, and a step further would be 29. The refusal must leave
    // the running slide and its swipe block as they are; otherwise the bike would stop between
    // lanes.
    rig.sw->move_right_btn();  // refused
    EXPECT_TRUE(rig.sw->sliding());
    EXPECT_TRUE(rig.sw->swipes_blocked());
    rig.settle();
    EXPECT_EQ(rig.sw->lane(), 3);
    EXPECT_NEAR(rig.lane_x(), 14.5f, 0.5f);
    EXPECT_FALSE(rig.sw->swipes_blocked());
    rig.swipe_left();
    rig.settle();
    EXPECT_EQ(rig.sw->lane(), 2);
    EXPECT_NEAR(rig.lane_x(), 0, 0.5f);
}

TEST(SwipeLanes, AQuickDoublePressOfALaneButtonEndsInTheLaneItReaches) {
    struct Case {
        const char* name;
        int from;  // -1, 0, +1 lanes from the middle
        bool right;
        int lane;
        float x;
    };
    const Case cases[] = {
        {"two lanes to the right", -1, true, 3, 14.5f},
        {"two lanes to the left", 1, false, 1, -14.5f},
        {"one lane, then the outer edge", 0, true, 3, 14.5f},
        {"one lane, then the left edge", 0, false, 1, -14.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RideRig rig;
        rig.frames(1);
        if (c.from < 0) rig.sw->move_left_btn();
        if (c.from > 0) rig.sw->move_right_btn();
        rig.settle();
        auto press = [&] { c.right ? rig.sw->move_right_btn() : rig.sw->move_left_btn(); };
        press();
        // Five frames move the bike 3.75 units, so the second press arrives in mid-slide and must
        // count from the target lane, not from the bike's position.
        rig.frames(5);
        press();
        rig.frames(60);
        EXPECT_EQ(rig.sw->lane(), c.lane);
        EXPECT_FALSE(rig.sw->sliding());
        EXPECT_NEAR(rig.lane_x(), c.x, 0.5f);
    }
}

// A gesture is measured in a straight line, not per axis: {40, 30} is exactly 50 long and fails,
// {45, 30} is about 54 and passes. The larger component then chooses between a lane change and a
// vertical gesture.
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
    for (float x = 610; x <= 650; x += 10) rig.drag({x, 360});  // 50 px in all: not yet
    EXPECT_EQ(rig.sw->lane(), 2);
    // This move is only 2 px, but it brings the total to 52 px from the press point, just past the
    // threshold.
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
    // By the time the third lane is asked for, the finger is at 340: only 40 px past the point of
    // the first request but 140 px from the press. Length therefore still counts from where the
    // touch began. The frame cap ends the loop if the lane never changes.
    while (rig.sw->lane() == 2 && frames < 120) {
        EXPECT_TRUE(rig.sw->sliding() || rig.sw->lane() == 2);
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
    rig.drag({400, 360});
    // The finger is 200 px from its press point when the slide ends, so distance alone would ask
    // for lane 3. A new request needs the touch to move.
    rig.frames(60);  // the finger rests on the screen
    EXPECT_EQ(rig.sw->lane(), 2);
    EXPECT_FALSE(rig.sw->swipes_blocked());
}

TEST(SwipeLanes, SecondGestureDuringASwipeSlideIsIgnoredButButtonsAreNot) {
    RideRig rig;
    rig.frames(1);
    rig.swipe_left();  // 4 frames: the slide is under way
    ASSERT_TRUE(rig.sw->sliding());
    rig.swipe_left();
    EXPECT_EQ(rig.sw->lane(), 1);
    rig.swipe_right();
    EXPECT_EQ(rig.sw->lane(), 1);
    // The swipe block applies to touches, so a button can still turn the bike round in mid-slide.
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
    // Bikes 2 to 5 each add another 5 units per second to the 45 of bike 1; 0 and the values
    // outside that range fall back to 45.
    const Case cases[] = {{0, 45}, {1, 45}, {2, 50}, {3, 55}, {4, 60}, {5, 65}, {6, 45}, {-1, 45}};
    for (const Case& c : cases) {
        RideRig rig;
        rig.store().set_int("Player", c.saved);
        rig.sw->swape_distt = 50;
        rig.frames(1);
        SCOPED_TRACE(c.saved);
        EXPECT_EQ(rig.sw->lane_step(), c.step);
        rig.sw->move_right_btn();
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
    // The bonus raises the step from 45 to 55 per game second, so a tenth of a second gives 5.5
    // units.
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
        // The second rig runs the same frames without a slide. Comparing the two separates the
        // lean that the slide adds from any that the ride itself produces.
        RideRig sliding(o), still(o);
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
    // After death() the swipe component is disabled, so the swipe below starts nothing and
    // settling has nothing to finish.
    rig.psb->death();
    rig.swipe_right();
    rig.settle();
    EXPECT_EQ(rig.sw->lane(), 2);
    EXPECT_FLOAT_EQ(rig.lane_x(), 0);
}

// ---- Boost and slow motion ----

// A rig whose player has seen both tutorials and owns the given charges.
struct Charged : RideRig {
    // The flags and charges go in before the first frame, which fills the counters from the store.
    Charged(int boosts, int slows) {
        store().set_int("play_help_boost_motion", 1);
        store().set_int("play_help_slow_motion", 1);
        store().set_int("boost_motion", boosts);
        store().set_int("slow_motion", slows);
        frames(1);
    }
};

TEST(SwipeBoost, BoostRunsFiveGameSecondsAndItsBarEmptiesInRealTime) {
    Charged rig(2, 0);
    int straight = rig.psb->straight_speed;
    rig.press({640, 300});
    // A bare press and drag, with the lift left for later, lets both clocks be read right as the
    // boost starts; a whole swipe would run further frames first.
    rig.drag({640, 500});
    double began = rig.w.clock().real_time_since_startup();
    double game_began = rig.w.clock().time();
    EXPECT_FLOAT_EQ(rig.w.clock().time_scale(), 2);
    EXPECT_EQ(rig.store().get_int("boost_motion", 0), 1);
    EXPECT_EQ(rig.sw->motion(), 1);
    EXPECT_TRUE(rig.boost_pallet->active_self());
    EXPECT_TRUE(rig.nitro->active_self());
    EXPECT_EQ(rig.psb->straight_speed, straight + 80);
    EXPECT_EQ(rig.sounds->count("action", 2), 1);
    EXPECT_EQ(rig.sounds->count("commentary", 5), 1);
    EXPECT_EQ(rig.sounds->engine_normal, 0);
    EXPECT_EQ(rig.tint->color, (Vec3{0.227f, 0.964f, 0.262f}));
    EXPECT_EQ(rig.tint->locks, 1);
    EXPECT_EQ(rig.sw->camera_target(), (Vec3{0, 5, -5}));
    EXPECT_EQ(rig.boost_count->text, "1");
    rig.lift();

    // Half way in real time the bar is half full; the shield is up every frame.
    while (rig.w.clock().real_time_since_startup() - began < 1.25 - 1e-9) rig.frames(1);
    // At time scale 2 the 5 game seconds last 2.5 real ones, so 1.25 is the middle.
    EXPECT_NEAR(rig.boost_bar->fill_amount, 0.5f, 0.01f);
    // Clearing the shield by hand shows that the boost raises it again on the next frame and does
    // not set it just once.
    rig.col->have_shield = false;
    rig.frames(1);
    EXPECT_TRUE(rig.col->have_shield);
    EXPECT_FALSE(rig.sw->in_normal());

    while (!rig.sw->in_normal() && rig.w.clock().real_time_since_startup() - began < 4)
        rig.frames(1);
    // The tolerances follow the frame: one and a half frames in real time, and more in game time,
    // where each boosted frame counts for 2/60.
    EXPECT_NEAR(rig.w.clock().real_time_since_startup() - began, 2.5, 1.5 / 60);
    EXPECT_NEAR(rig.w.clock().time() - game_began, 5, 2.5 / 60);
    EXPECT_LT(rig.boost_bar->fill_amount, 0.02f);
    EXPECT_FLOAT_EQ(rig.w.clock().time_scale(), 1);
    EXPECT_EQ(rig.psb->straight_speed, straight);
    EXPECT_FALSE(rig.boost_pallet->active_self());
    EXPECT_FALSE(rig.nitro->active_self());
    EXPECT_EQ(rig.sw->motion(), 0);
    EXPECT_EQ(rig.sounds->engine_normal, 1);
    EXPECT_EQ(rig.tint->fades, 1);
    EXPECT_EQ(rig.sw->camera_target(), (Vec3{0, 0, 2.5f}));
}

TEST(SwipeBoost, SlowMotionRunsTwoAndAHalfGameSecondsAndFiveReal) {
    Charged rig(0, 1);
    int straight = rig.psb->straight_speed;
    rig.press({640, 400});
    rig.drag({640, 200});
    double began = rig.w.clock().real_time_since_startup();
    EXPECT_FLOAT_EQ(rig.w.clock().time_scale(), 0.5f);
    EXPECT_EQ(rig.store().get_int("slow_motion", 0), 0);
    EXPECT_EQ(rig.sw->motion(), -1);
    EXPECT_TRUE(rig.slow_pallet->active_self());
    EXPECT_FALSE(rig.nitro->active_self());
    EXPECT_EQ(rig.psb->straight_speed, straight - 60);
    EXPECT_EQ(rig.sounds->count("action", 3), 1);
    EXPECT_TRUE(rig.sounds->clips("commentary").empty());
    EXPECT_EQ(rig.sounds->engine_normal, -1);  // left alone
    EXPECT_EQ(rig.tint->color, (Vec3{0.2f, 0.28f, 1.0f}));
    EXPECT_EQ(rig.sw->camera_target(), (Vec3{0, -0.15f, 5}));
    EXPECT_EQ(rig.slow_count->text, "0");
    EXPECT_EQ(rig.slow_count->color, (Color{1, 1, 1, 1}));
    rig.lift();
    while (rig.w.clock().real_time_since_startup() - began < 2.5 - 1e-9) rig.frames(1);
    // The 2.5 game seconds last 5 real ones at time scale 0.5, so half the bar is left after 2.5.
    EXPECT_NEAR(rig.slow_bar->fill_amount, 0.5f, 0.01f);
    EXPECT_FALSE(rig.col->have_shield);
    while (!rig.sw->in_normal() && rig.w.clock().real_time_since_startup() - began < 8)
        rig.frames(1);
    EXPECT_NEAR(rig.w.clock().real_time_since_startup() - began, 5, 1.5 / 60);
    EXPECT_EQ(rig.sw->slow_motion_step_bonus(), 0);
    EXPECT_EQ(rig.psb->straight_speed, straight);
}

TEST(SwipeBoost, GestureSequences) {
    // U = swipe up, D = swipe down, each a whole touch.
    struct Case {
        const char* name;
        int boosts, slows;
        const char* gestures;
        // The switch is separate from the effect itself: a refused swipe still moves it to 1 or -1
        // while the time scale stays at 1.
        int motion;
        float scale;
        int boosts_left, slows_left;
        int no_boost_commentaries, no_slow_commentaries;
    };
    // UDD with no boosts shows the switch at work: the refused up sets 1, the first down brings it
    // back to 0 and spends nothing, and only the second down reaches -1, starts slow motion and
    // uses the single charge.
    const Case cases[] = {
        {"boost", 1, 1, "U", 1, 2, 0, 1, 0, 0},
        {"second up during a boost does nothing", 2, 0, "UU", 1, 2, 1, 0, 0, 0},
        {"down ends a boost", 1, 1, "UD", 0, 1, 0, 1, 0, 0},
        {"up ends slow motion", 1, 1, "DU", 0, 1, 1, 0, 0, 0},
        {"refused boost", 0, 1, "U", 1, 1, 0, 1, 1, 0},
        {"down after a refused boost only returns the switch", 0, 1, "UD", 0, 1, 0, 1, 1, 0},
        {"then down again starts slow motion", 0, 1, "UDD", -1, 0.5f, 0, 0, 1, 0},
        {"refused twice: one commentary", 0, 0, "UU", 1, 1, 0, 0, 1, 0},
        {"refused slow motion", 1, 0, "D", -1, 1, 1, 0, 0, 1},
        {"boost after down ended it", 2, 1, "UDU", 1, 2, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Charged rig(c.boosts, c.slows);
        // At 1 this flag lets the refusal commentary play; the refusal clears it, so a second
        // refused boost stays silent.
        rig.store().set_int("no_more_boost", 1);
        rig.store().set_int("no_more_slowmotion", 1);
        for (const char* g = c.gestures; *g; ++g) {
            if (*g == 'U')
                rig.swipe_up();
            else
                rig.swipe_down();
        }
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rig.sw->motion(), c.motion);
        EXPECT_FLOAT_EQ(rig.w.clock().time_scale(), c.scale);
        EXPECT_EQ(rig.store().get_int("boost_motion", 0), c.boosts_left);
        EXPECT_EQ(rig.store().get_int("slow_motion", 0), c.slows_left);
        EXPECT_EQ(rig.sounds->count("pickup", 7), c.no_boost_commentaries);
        EXPECT_EQ(rig.sounds->count("pickup", 8), c.no_slow_commentaries);
    }
}

TEST(SwipeBoost, GesturesNeedTheTutorialFlagExactlyOne) {
    struct Case {
        int flag;
        bool boosts;
    };
    // The match is with 1 exactly, so 2 and -1 leave the gestures locked just as 0 does.
    const Case cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        RideRig rig;
        rig.store().set_int("play_help_boost_motion", c.flag);
        rig.store().set_int("play_help_slow_motion", c.flag);
        rig.store().set_int("boost_motion", 3);
        rig.store().set_int("slow_motion", 3);
        rig.frames(1);
        rig.swipe_up();
        SCOPED_TRACE(c.flag);
        EXPECT_EQ(!rig.sw->in_normal(), c.boosts);
        EXPECT_EQ(rig.sw->motion(), c.boosts ? 1 : 0);
        // With the flag at 1 this swipe ends the boost; with the other values it does nothing. No
        // slow-motion charge is spent either way.
        rig.swipe_down();
        EXPECT_TRUE(rig.sw->in_normal());
        EXPECT_EQ(rig.store().get_int("slow_motion", 0), 3);
    }
}

TEST(SwipeBoost, SlowMotionGesturesNeedTheirTutorialFlagExactlyOne) {
    struct Case {
        int flag;
        bool slows;
    };
    const Case cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        RideRig rig;
        rig.store().set_int("play_help_boost_motion", 1);
        rig.store().set_int("play_help_slow_motion", c.flag);
        rig.store().set_int("slow_motion", 3);
        rig.frames(1);
        rig.swipe_down();
        SCOPED_TRACE(c.flag);
        EXPECT_EQ(rig.sw->motion(), c.slows ? -1 : 0);
        EXPECT_EQ(rig.store().get_int("slow_motion", 0), c.slows ? 2 : 3);
    }
}

TEST(SwipeBoost, OneVerticalGesturePerTouch) {
    Charged rig(2, 2);
    rig.press({640, 360});
    rig.drag({640, 600});  // up: boost
    rig.drag({640, 100});  // down, same touch: ignored
    rig.drag({640, 700});
    EXPECT_EQ(rig.sw->motion(), 1);
    EXPECT_FALSE(rig.sw->vertical_armed());
    // Lifting by hand instead of through the rig gives control of the frames that follow, since
    // the gesture is armed again only after a frame with no touch at all.
    rig.w.input().pointer_up();
    rig.frames(1);  // the ended frame still has the touch
    EXPECT_FALSE(rig.sw->vertical_armed());
    rig.frames(1);  // no touch: armed again
    EXPECT_TRUE(rig.sw->vertical_armed());
    rig.swipe_down();
    EXPECT_EQ(rig.sw->motion(), 0);
    EXPECT_TRUE(rig.sw->in_normal());
}

TEST(SwipeBoost, LaneSwipeDoesNotSpendTheVerticalGesture) {
    Charged rig(1, 0);
    rig.press({640, 360});
    rig.drag({900, 360});  // lane change
    // From the press point this is 260 across and 340 up, so the vertical part now wins. The lane
    // slide is still running, and its swipe block does not hold back a boost.
    rig.drag({900, 700});  // now mostly vertical: still the first vertical gesture
    EXPECT_EQ(rig.sw->lane(), 3);
    EXPECT_EQ(rig.sw->motion(), 1);
}

TEST(SwipeBoost, RefusedBoostShowsTheHintForThreeGameSeconds) {
    Charged rig(0, 0);
    rig.store().set_int("no_more_boost", 1);
    rig.swipe_up();
    EXPECT_TRUE(rig.boost_hand->active_self());
    // The default of 1 makes sure that a 0 was really written and the key is not just absent.
    EXPECT_EQ(rig.store().get_int("no_more_boost", 1), 0);
    double t0 = rig.w.clock().time();
    while (rig.boost_hand->active_self() && rig.w.clock().time() - t0 < 5) rig.frames(1);
    EXPECT_NEAR(rig.w.clock().time() - t0, 3, 2.5 / 60);
    // Once more: the hint shows again, the commentary does not.
    rig.swipe_up();
    // The switch already stands at 1 from the first refusal, yet with no boost running the swipe
    // is refused afresh.
    EXPECT_TRUE(rig.boost_hand->active_self());
    EXPECT_EQ(rig.sounds->count("pickup", 7), 1);
}

TEST(SwipeBoost, RefusedBoostThenDownKeepsTheLapSpeedUps) {
    Charged rig(0, 0);
    int straight = rig.psb->straight_speed;
    // This has to survive both gestures: the refusal adds no 80, so the swipe down must not put
    // back an older speed or take any off.
    rig.psb->straight_speed += 25;  // a lap line's speed-up
    rig.swipe_up();
    rig.swipe_down();
    EXPECT_EQ(rig.sw->motion(), 0);
    EXPECT_EQ(rig.psb->straight_speed, straight + 25);
}

TEST(SwipeBoost, PickupsShowTheirAnimationForTwoGameSecondsAndTintTheCounters) {
    struct Case {
        bool boost;
        int count;
        Color tint;
    };
    const Case cases[] = {
        {true, 1, {1, 0.57f, 0, 1}},
        {true, 0, {1, 1, 1, 1}},
        {false, 4, {0.314f, 0.59f, 1, 1}},
        {false, 0, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        RideRig rig;
        rig.frames(1);
        // The message carries no number; the counters take theirs from the store, so it is written
        // first.
        rig.store().set_int(c.boost ? "boost_motion" : "slow_motion", c.count);
        rig.bike->send_message(c.boost ? "got_boost_pickup" : "got_slowmotion_pickup");
        GameObject* anim = c.boost ? rig.boost_anim : rig.slow_anim;
        UiText* label = c.boost ? rig.boost_count : rig.slow_count;
        UiImage* icon = c.boost ? rig.boost_icon : rig.slow_icon;
        EXPECT_TRUE(anim->active_self());
        EXPECT_EQ(label->text, std::to_string(c.count));
        EXPECT_EQ(label->color, c.tint);
        EXPECT_EQ(icon->color, c.tint);
        // 119 frames are just under two seconds, and two more bring it to 121, just over.
        rig.frames(119);
        EXPECT_TRUE(anim->active_self());
        rig.frames(2);
        EXPECT_FALSE(anim->active_self());
    }
}

TEST(SwipeBoost, CountersRefreshEveryFiveGameSeconds) {
    RideRig rig;
    rig.store().set_int("boost_motion", 2);
    rig.frames(1);
    EXPECT_EQ(rig.boost_count->text, "2");
    EXPECT_EQ(rig.slow_count->text, "0");
    rig.store().set_int("boost_motion", 7);
    rig.store().set_int("slow_motion", 3);
    // With the first frame this makes 291 frames, 4.85 seconds; the next 20 pass the refresh at 5
    // seconds, and the later 300 pass the one at 10.
    rig.frames(290);
    EXPECT_EQ(rig.boost_count->text, "2");
    rig.frames(20);
    EXPECT_EQ(rig.boost_count->text, "7");
    EXPECT_EQ(rig.slow_count->text, "3");
    EXPECT_EQ(rig.slow_count->color, (Color{0.314f, 0.59f, 1, 1}));
    rig.store().set_int("boost_motion", 0);
    rig.frames(300);
    EXPECT_EQ(rig.boost_count->text, "0");
    EXPECT_EQ(rig.boost_count->color, (Color{1, 1, 1, 1}));
}

TEST(SwipeBoost, CameraEasesTowardTheEffectOffsetAndStopsWhenDisabled) {
    Charged rig(1, 0);
    rig.swipe_up();
    rig.frames(30);
    Vec3 p = rig.cam->local_position();
    EXPECT_GT(p.y, 0.5f);
    EXPECT_LT(p.z, 2.0f);
    rig.frames(600);
    p = rig.cam->local_position();
    EXPECT_NEAR(p.z, 2.5f, 0.05f);  // the boost is over: back at the normal offset
    EXPECT_NEAR(p.y, 0, 0.05f);
    rig.psb->death();
    rig.sw->move_fast();  // not reachable by gesture while disabled; offset stays put
    // Read after the call, so the comparison covers what the later frames do: a disabled component
    // no longer eases the camera.
    Vec3 q = rig.cam->local_position();
    rig.frames(30);
    EXPECT_EQ(rig.cam->local_position(), q);
}

TEST(SwipeBoost, MoveNormalRunsInFullWithoutAnEffect) {
    RideRig rig;
    rig.frames(1);
    // 0.3 is neither effect's rate, and the nitro and pallet are switched on by hand, so the
    // expectations below show that move_normal resets them without a running effect to end.
    rig.w.clock().set_time_scale(0.3f);
    rig.nitro->set_active(true);
    rig.boost_pallet->set_active(true);
    rig.bike->send_message("move_normal");
    EXPECT_FLOAT_EQ(rig.w.clock().time_scale(), 1);
    EXPECT_FALSE(rig.nitro->active_self());
    EXPECT_FALSE(rig.boost_pallet->active_self());
    EXPECT_EQ(rig.sounds->engine_normal, 1);
    EXPECT_EQ(rig.tint->fades, 1);
}

// ---- Under a tutorial page ----

// A first race that has reached a tutorial page: the boost page (with its starter charges) or,
// with the boost tutorial already seen and two boosts saved, the slow-motion page.
struct UnderAPage : RideRig {
    GameObject* page = nullptr;

    // Static, because the base class is built from it before this object's own members exist.
    static RigOptions options() {
        RigOptions o;
        o.tutorial = true;
        return o;
    }
    explicit UnderAPage(bool slow_page) : RideRig(options()) {
        // Saved before the first frame, so the schedule sees them: with the boost page seen, the
        // slow-motion page is the one to open.
        if (slow_page) {
            store().set_int("play_help_boost_motion", 1);
            store().set_int("boost_motion", 2);
        }
        page = slow_page ? page_slow : page_boost;
        // 2400 frames are 40 game seconds, past both page times of 15 and 25. Running out of them
        // is not reported here, so the tests assert the page first.
        for (int i = 0; i < 60 * 40 && !page->active_in_hierarchy(); ++i) frames(1);
    }
};

TEST(SwipeUnderAPage, OnlyTheGestureThatClosesThePageActs) {
    struct Case {
        const char* name;
        bool slow_page;
        Vec2 from, to;
    };
    // In normal play equal components count as a vertical gesture, and 150 by 150 is long enough
    // for one. Here it does not close the page, so it must not start a boost or slow motion
    // beneath it either.
    const Case cases[] = {
        {"swipe up under the slow-motion page", true, {640, 300}, {640, 500}},
        {"equal components under the boost page", false, {640, 300}, {790, 450}},
        {"equal components under the slow-motion page", true, {640, 450}, {790, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnderAPage rig(c.slow_page);
        ASSERT_TRUE(rig.page->active_in_hierarchy());
        int boosts = rig.store().get_int("boost_motion", 0);
        int slows = rig.store().get_int("slow_motion", 0);
        rig.gesture(c.from, c.to);
        EXPECT_TRUE(rig.page->active_in_hierarchy());
        EXPECT_FLOAT_EQ(rig.w.clock().time_scale(), 0);
        EXPECT_EQ(time_reason(rig.w.clock().scale()), TimeReason::tutorial);
        EXPECT_TRUE(rig.sw->in_normal());
        EXPECT_EQ(rig.store().get_int("boost_motion", 0), boosts);
        EXPECT_EQ(rig.store().get_int("slow_motion", 0), slows);
    }
}

TEST(SwipeUnderAPage, LanePressesUnderThePageAreDroppedNotCarriedOutAfter) {
    UnderAPage rig(false);
    ASSERT_TRUE(rig.page->active_in_hierarchy());
    rig.swipe_right();
    rig.sw->move_left_btn();
    rig.sw->move_left_btn();
    EXPECT_EQ(rig.sw->lane(), 2);
    EXPECT_FALSE(rig.sw->sliding());
    rig.swipe_up();  // closes the page (and starts the first boost)
    ASSERT_FALSE(rig.page->active_in_hierarchy());
    // A press that had been stored would move the bike during these frames.
    rig.settle();
    EXPECT_EQ(rig.sw->lane(), 2);
    EXPECT_FLOAT_EQ(rig.lane_x(), 0);
    // With the page gone the lanes answer again.
    rig.swipe_right();
    rig.settle();
    EXPECT_EQ(rig.sw->lane(), 3);
}

TEST(SwipeUnderAPage, APageOpeningDuringABoostHoldsItAndItsClosingGestureEndsIt) {
    // A boost just before the slow-motion page opens at 25 game seconds.
    RigOptions o = UnderAPage::options();
    RideRig r(o);
    r.store().set_int("play_help_boost_motion", 1);
    r.store().set_int("boost_motion", 2);
    while (r.w.clock().time() < 24) r.frames(1);
    // The boost adds 80 to this, giving 230 while it runs, and its end must bring back 150.
    r.psb->straight_speed = 150;
    r.swipe_up();
    ASSERT_FALSE(r.sw->in_normal());
    EXPECT_EQ(time_reason(r.w.clock().scale()), TimeReason::boost);
    // Started at about 24, the boost would last until about 29, so the page at 25 opens in the
    // middle of it.
    for (int i = 0; i < 600 && !r.page_slow->active_in_hierarchy(); ++i) r.frames(1);
    ASSERT_TRUE(r.page_slow->active_in_hierarchy());
    EXPECT_FLOAT_EQ(r.w.clock().time_scale(), 0);
    // The scale holds two reasons at once: the page stops the time, while the boost stays on
    // record as the reason for the rate underneath.
    EXPECT_EQ(rate_reason(r.w.clock().scale()), TimeReason::boost);
    r.frames(600);  // the boost's end counts game time, which stands
    EXPECT_FALSE(r.sw->in_normal());
    EXPECT_EQ(r.psb->straight_speed, 230);
    r.swipe_down();  // closes the page and, as the opposite gesture, ends the boost
    EXPECT_FALSE(r.page_slow->active_in_hierarchy());
    EXPECT_TRUE(r.sw->in_normal());
    EXPECT_FLOAT_EQ(r.w.clock().time_scale(), 1);
    EXPECT_EQ(time_reason(r.w.clock().scale()), TimeReason::racing);
    EXPECT_EQ(r.psb->straight_speed, 150);
}

}  // namespace
}  // namespace skv::test
