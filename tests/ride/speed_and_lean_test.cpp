/*
 * Drives the bike's speed controller through straights, turns, boosts, crashes, empty tanks and
 * finishes, and checks speed, lean, state and what it hands over to other components. Most tests
 * build a Rig: a straight path whose first waypoint's name picks the behaviour, with HandOver
 * recorders on the bike, the camera object and the canvas object. A test calls a controller
 * method, steps frames, then reads the mover's speed and the recorded calls. LoopRig puts a barer
 * bike on a closed track to check whole laps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/world.hpp"
#include "ride/contact_flags.hpp"
#include "ride/lane_control.hpp"
#include "ride/path_mover.hpp"
#include "ride/speed_and_lean.hpp"
#include "ride/turn_camera.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

using test::kFrame;
using State = player_speed_and_bend::state;

// Stands in for the components of later rooms that the controller hands over to by name.
class HandOver : public Component {
  public:
    // Calls in arrival order, each stored as the method's name; show_retrive_pallet also appends a
    // colon and its message.
    std::vector<std::string> calls;
    void show_retrive_pallet(std::string_view m) {
        calls.push_back("show_retrive_pallet:" + std::string(m));
    }
    void activate_play_mode() { calls.push_back("activate_play_mode"); }
    void play_retrive_anim() { calls.push_back("play_retrive_anim"); }
    void race_over_anim() { calls.push_back("race_over_anim"); }
    void lap_complete_anim() { calls.push_back("lap_complete_anim"); }
    void wave() { calls.push_back("wave"); }
    // Renames the waypoint as well as logging, so the stretch stops being called "w" once its wave
    // has been handled. Without the rename the controller would go on reading the old name.
    void set_new_wave_point() {
        calls.push_back("set_new_wave_point");
        if (waypoint) waypoint->set_name("Waypoint");
    }
    GameObject* waypoint = nullptr;
    // Compares whole strings, so "show_retrive_pallet:" counts only calls with an empty message
    // and leaves out "show_retrive_pallet:Out Of Fuel".
    int count(const std::string& c) const { return int(std::count(calls.begin(), calls.end(), c)); }
    OpTable ops() const override {
        static constexpr OpEntry table[] = {
            op<&HandOver::show_retrive_pallet>("show_retrive_pallet"),
            op<&HandOver::activate_play_mode>("activate_play_mode"),
            op<&HandOver::play_retrive_anim>("play_retrive_anim"),
            op<&HandOver::race_over_anim>("race_over_anim"),
            op<&HandOver::lap_complete_anim>("lap_complete_anim"),
            op<&HandOver::wave>("wave"),
            op<&HandOver::set_new_wave_point>("set_new_wave_point"),
        };
        return table;
    }
};

// A long straight path whose first stretch is named as given, with the player's rig on it.
struct Rig {
    World w;
    hoMove* mover = nullptr;
    player_speed_and_bend* psb = nullptr;
    GameObject* bike = nullptr;
    GameObject* body = nullptr;
    GameObject* cam = nullptr;
    HandOver* bike_calls = nullptr;
    HandOver* canvas_calls = nullptr;
    HandOver* cam_calls = nullptr;
    swipe* lanes = nullptr;

    // Ends with one stepped frame, so a test receives a controller that has already run once with
    // the settings below. A test that needs an exact speed should set it afterwards with
    // ChangeSpeed.
    explicit Rig(const std::string& first_name, float start_speed = 50) {
        // Only the first waypoint gets a name. Its stretch is 100000 long, so at the speeds used
        // here the bike does not leave it during a test.
        GameObject& path =
            test::make_path(w, {{0, 0, 0}, {0, 0, 100000}, {0, 0, 200000}}, {first_name});
        mover = &test::make_mover(w, path, start_speed, false);
        mover->pathtype = PathType::linear;
        bike = &w.create_object("bike", &mover->game_object());
        bike->set_tag("Player");
        body = &w.create_object("body", bike);
        cam = &w.create_object("cam_follow", bike);
        cam->set_tag("Cam_follow");
        cam->add_component<move_camfollow_at_turn>();
        cam_calls = &cam->add_component<HandOver>();
        lanes = &bike->add_component<swipe>();
        bike->add_component<ContactFlags>();
        bike_calls = &bike->add_component<HandOver>();
        // The first waypoint is the one set_new_wave_point renames.
        bike_calls->waypoint = path.child(0);
        canvas_calls = &w.create_object("Canvas handler").add_component<HandOver>();
        psb = &bike->add_component<player_speed_and_bend>();
        // The controller's targets and tuning are set before finish_setup, so they are in place
        // when the first frame runs.
        psb->player_homove_parent = &mover->game_object();
        psb->rotation_obj = body;
        psb->straight_speed = 100;
        psb->turn_speed = 40;
        psb->acceleration = 20;
        psb->turn_reduction = 30;
        psb->turn_angle = 25;
        w.finish_setup();
        w.step(kFrame);
    }
    // Reads through the mover, so it must not be called once a test has destroyed that component.
    float speed() const { return mover->speed; }
};

TEST(player_speed_and_bend, StraightsAimAtTheStraightSpeedWithADeadBandOfFive) {
    struct Case {
        float start;
        float per_second;  // expected change
    };
    // With an aim of 100, speeds from 100 to 105 are left alone. 106 loses 30 per second, which is
    // 0.5 in a frame of 1/60 s, and 90 gains 20 per second, about 0.33 in a frame.
    for (Case c : {Case{103, 0}, Case{105, 0}, Case{106, -30}, Case{90, 20}, Case{100, 0}}) {
        Rig r("Waypoint");
        // Set after the constructor's own frame, so exactly one frame of change is measured.
        r.mover->ChangeSpeed(c.start);
        r.w.step(kFrame);
        EXPECT_NEAR(r.speed() - c.start, c.per_second * kFrame, 1e-4) << "from " << c.start;
    }
}

TEST(player_speed_and_bend, TurnsSettleAroundTheTurnSpeedAndLeanIntoTheTurn) {
    for (const char* name : {"r", "l"}) {
        // Going from 100 down to 40 at 30 per second takes two seconds, so the three seconds below
        // leave one for settling.
        Rig r(name, 100);
        test::run_frames(r.w, 60 * 3);
        EXPECT_TRUE(r.psb->at_turn);
        // The speed may hover around the aim: one frame takes off up to 0.5 or adds about 0.33,
        // which a tolerance of 1 covers.
        EXPECT_NEAR(r.speed(), 40, 1.0) << name;
        float lean = r.body->local_euler().z;
        // Angles are read back in the range from 0 up to 360, so a lean of -25 to the right shows
        // as 335.
        EXPECT_NEAR(lean, std::string(name) == "r" ? 335 : 25, 0.5) << name;
        // Just below the aim, the bike speeds up.
        r.mover->ChangeSpeed(39);
        r.w.step(kFrame);
        EXPECT_NEAR(r.speed(), 39 + 20 * kFrame, 1e-4);
    }
}

TEST(player_speed_and_bend, ACrashAtOneHundredRollsTwoAndAHalfSecondsThenCallsForTheReviveOnce) {
    Rig r("Waypoint", 100);
    r.w.step(kFrame);  // an alive frame at 100 notes the speed
    // Tilts the body by hand, so the upright check further down has something to undo.
    r.body->set_local_euler({0, 0, 20});
    r.psb->death();
    EXPECT_FALSE(r.lanes->enabled());
    EXPECT_EQ(r.psb->current_state, State::death);
    double t0 = r.w.clock().time();
    // Stops at the first frame with speed 0, or after 600 frames. The check for fewer than 600
    // shows that the bike really halted and the search did not just give up.
    int frames = test::run_until(
        r.w, [&] { return r.speed() == 0; }, 600);
    EXPECT_NEAR(r.w.clock().time() - t0, 2.5, 2 * kFrame);
    EXPECT_LT(frames, 600);
    EXPECT_EQ(r.body->local_euler(), (Vec3{0, 0, 0})) << "upright at once";
    // Two more seconds at rest would expose a hand-over that repeats every frame.
    test::run_frames(r.w, 120);
    EXPECT_EQ(r.canvas_calls->count("show_retrive_pallet:"), 1);
    EXPECT_EQ(r.bike_calls->count("play_retrive_anim"), 1);
    // The speed alone could read 0 while something else moved the carrier, so the position is
    // compared as well.
    Vec3 stood = r.mover->game_object().position();
    test::run_frames(r.w, 30);
    EXPECT_EQ(r.mover->game_object().position(), stood);
}

TEST(player_speed_and_bend, RunningOutOfFuelDuringABoostBrakesThirtyPerGameSecond) {
    Rig r("Waypoint", 120);
    // At double time scale a real second holds two game seconds, so 30 per game second is 60 per
    // real second and a speed of 120 is gone after 2 real seconds.
    r.w.clock().set_time_scale(2);
    r.psb->out_of_fuel();
    double real0 = r.w.clock().real_time_since_startup();
    test::run_until(
        r.w, [&] { return r.speed() == 0; }, 600);
    EXPECT_NEAR(r.w.clock().real_time_since_startup() - real0, 2.0, 2 * kFrame)
        << "60 per real second";
    // Leaves one frame for the hand-over to follow the frame in which the speed reached 0.
    r.w.step(kFrame);
    EXPECT_TRUE(r.bike->get_component<ContactFlags>()->death);
    EXPECT_EQ(r.canvas_calls->count("show_retrive_pallet:Out Of Fuel"), 1);
    EXPECT_EQ(r.bike_calls->count("play_retrive_anim"), 1);
}

TEST(player_speed_and_bend, TheFinishedRaceBrakesToAHaltAndPlaysTheStopOnce) {
    Rig r("Waypoint", 60);
    r.psb->lap_complete();
    EXPECT_EQ(r.psb->current_state, State::lap_complete);
    EXPECT_TRUE(r.bike->get_component<ContactFlags>()->lap_complete_flag);
    // To stop from 60 within these three seconds, braking must average about 20 per second.
    test::run_frames(r.w, 60 * 3);
    EXPECT_EQ(r.speed(), 0);
    EXPECT_EQ(r.bike_calls->count("race_over_anim"), 1);
    // A finished ride must not offer a revive, so the canvas recorder has to stay empty.
    EXPECT_EQ(r.canvas_calls->calls.size(), 0u);
}

TEST(player_speed_and_bend, LapCompleteAfterACrashKeepsTheCrashButStillEndsTheRide) {
    Rig r("Waypoint", 60);
    r.psb->death();
    // The crash has already switched the lanes off. Switching them on again makes the check below
    // prove that lap_complete does so too.
    r.lanes->set_enabled(true);
    // Starts the camera object at a yaw that is neither 0 nor 90, so the 90 checked below can only
    // come from the call that follows.
    r.cam->set_local_euler({0, 45, 0});
    r.psb->lap_complete();
    EXPECT_EQ(r.psb->current_state, State::death);
    EXPECT_FALSE(r.lanes->enabled());
    EXPECT_FALSE(r.cam->get_component<move_camfollow_at_turn>()->enabled());
    EXPECT_EQ(r.cam->local_euler(), (Vec3{0, 90, 0}));
    r.psb->lap_complete_animate_cam_follow();
    EXPECT_EQ(r.cam_calls->count("lap_complete_anim"), 0) << "not while down";
    // A revive after the last lap line ends the race instead of riding on.
    r.psb->alive_again();
    EXPECT_EQ(r.psb->current_state, State::lap_complete);
    // An ordinary revive gives the lanes back; this one must not, because the race is already
    // over.
    EXPECT_FALSE(r.lanes->enabled());
    r.psb->lap_complete_animate_cam_follow();
    EXPECT_EQ(r.cam_calls->count("lap_complete_anim"), 1);
    test::run_frames(r.w, 60 * 3);
    EXPECT_EQ(r.bike_calls->count("race_over_anim"), 1);
}

TEST(player_speed_and_bend, ABikeThatComesToRestHandsOverExactlyOnceWhicheverWayItGotThere) {
    struct Case {
        const char* name;
        float speed;  // of the bike when its ride ends
        // A pointer to a member function, so one loop can run all three endings.
        void (player_speed_and_bend::*end)();
        // Null skips the canvas check for that case; it does not assert that the canvas heard
        // nothing.
        const char* canvas;  // expected hand-over to the race controller, or none
        const char* bike;
    };
    const Case cases[] = {
        {"crash while rolling", 30, &player_speed_and_bend::death,
         "show_retrive_pallet:", "play_retrive_anim"},
        {"crash while standing", 0, &player_speed_and_bend::death,
         "show_retrive_pallet:", "play_retrive_anim"},
        {"out of fuel while standing", 0, &player_speed_and_bend::out_of_fuel,
         "show_retrive_pallet:Out Of Fuel", "play_retrive_anim"},
        {"finish while standing", 0, &player_speed_and_bend::lap_complete, nullptr,
         "race_over_anim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r("Waypoint", c.speed);
        // Makes the case's speed the aim as well. Left at 100, the aim would have the controller
        // speed up a bike that is meant to stand.
        r.psb->straight_speed = int(c.speed);
        r.w.step(kFrame);
        (r.psb->*c.end)();
        // Two seconds bring the fastest case, 30, to rest and leave time for a repeated hand-over
        // to show up before the ending is called again.
        test::run_frames(r.w, 60 * 2);
        (r.psb->*c.end)();  // the same ending again changes nothing
        test::run_frames(r.w, 60);
        EXPECT_EQ(r.speed(), 0);
        if (c.canvas) {
            EXPECT_EQ(r.canvas_calls->count(c.canvas), 1);
        }
        EXPECT_EQ(r.bike_calls->count(c.bike), 1);
    }
    // A revive and a second crash hand over a second time.
    Rig r("Waypoint", 0);
    // With an aim of 0 the bike does not ride off after the revive. The second hand-over must
    // therefore come from the revive making it possible again, not from the bike having moved in
    // between.
    r.psb->straight_speed = 0;
    r.psb->death();
    test::run_frames(r.w, 10);
    r.psb->alive_again();
    test::run_frames(r.w, 10);
    r.psb->death();
    test::run_frames(r.w, 10);
    EXPECT_EQ(r.canvas_calls->count("show_retrive_pallet:"), 2);
}

TEST(player_speed_and_bend, OutOfFuelActsOnlyOnARiderStillRacing) {
    const State ends[] = {State::lap_complete, State::death};
    for (State end : ends) {
        Rig r("Waypoint", 40);
        if (end == State::death)
            r.psb->death();
        else
            r.psb->lap_complete();
        // Too late in both cases: the state must stay as it was, and the fuel message must not
        // appear even after the bike has had three seconds to stop.
        r.psb->out_of_fuel();
        EXPECT_EQ(r.psb->current_state, end);
        test::run_frames(r.w, 60 * 3);
        EXPECT_EQ(r.canvas_calls->count("show_retrive_pallet:Out Of Fuel"), 0);
    }
}

TEST(player_speed_and_bend, AReviveStartsFromStandstillAndReturnsToPlay) {
    Rig r("Waypoint", 30);
    r.w.step(kFrame);
    r.psb->death();
    test::run_frames(r.w, 60 * 2);
    // An assert, because the last check measures acceleration from exactly 0 and means nothing if
    // the bike is still rolling.
    ASSERT_EQ(r.speed(), 0);
    r.psb->alive_again();
    EXPECT_TRUE(r.lanes->enabled());
    EXPECT_EQ(r.canvas_calls->count("activate_play_mode"), 1);
    r.w.step(kFrame);
    // One frame at 20 per second gives about 0.33. A bike that got back its speed from before the
    // crash would be near 30.
    EXPECT_NEAR(r.speed(), 20 * kFrame, 1e-4) << "accelerates from 0";
}

TEST(player_speed_and_bend, AnEffectsEndTakesBackOnlyItsOwnChange) {
    Rig r("Waypoint");
    // No frames are stepped in this test: each effect must change straight_speed within the call
    // itself.
    r.psb->boost_up();
    EXPECT_EQ(r.psb->straight_speed, 180);
    r.psb->normal();
    EXPECT_EQ(r.psb->straight_speed, 100) << "back to the speed of the moment the boost began";
    r.psb->boost_up();
    r.psb->straight_speed += 10;  // a lap line passed during the boost
    // The boost took 100 to 180, a change of 80. Taking 80 off 190 leaves 110, whereas restoring
    // the saved 100 would lose the lap's 10.
    r.psb->normal();
    EXPECT_EQ(r.psb->straight_speed, 110) << "the lap keeps its speed-up";
    // Here 110 drops to 50, a change of 60. Two laps raise it to 70, and giving the 60 back makes
    // 130.
    r.psb->slow();
    EXPECT_EQ(r.psb->straight_speed, 50);
    r.psb->straight_speed += 10;
    r.psb->straight_speed += 10;
    r.psb->normal();
    EXPECT_EQ(r.psb->straight_speed, 130);
    r.psb->normal();  // without an effect: nothing to take back
    EXPECT_EQ(r.psb->straight_speed, 130);
}

TEST(player_speed_and_bend, AWaveWaypointWavesOnce) {
    Rig r("w", 50);
    // The half second holds many frames on the same stretch, so a wave that is not ended by the
    // rename would be counted more than once.
    test::run_frames(r.w, 30);
    EXPECT_EQ(r.bike_calls->count("wave"), 1);
    EXPECT_EQ(r.bike_calls->count("set_new_wave_point"), 1);
}

// ---- On a closed looping track ----

// A rounded rectangle: long straights ("Waypoint"), right-hand corners ("r") of eight
// waypoints each, and one left-hand kink ("l") on the back straight.
void build_track(std::vector<Vec3>& pts, std::vector<std::string>& names) {
    Vec3 p{0, 0, 0};
    float heading = 0;  // degrees, 0 = +z, positive turns right
    // Puts a waypoint at the current position, then turns and moves on, so a name and its turn
    // belong to the stretch that starts at that waypoint.
    auto add = [&](const char* name, float len, float turn) {
        pts.push_back(p);
        names.push_back(name);
        heading += turn;
        p += Vec3{std::sin(heading * kDeg2Rad), 0, std::cos(heading * kDeg2Rad)} * len;
    };
    // Each side has 10 straight and 8 corner waypoints, 72 in all. The kink turns 10 degrees left
    // and the next waypoint turns 10 back, so the heading is restored and the four corners still
    // add up to 360.
    for (int side = 0; side < 4; ++side) {
        for (int i = 0; i < 10; ++i)
            add(side == 2 && i == 4 ? "l" : "Waypoint", 60,
                side == 2 && i == 4 ? -10.0f : (side == 2 && i == 5 ? 10.0f : 0.0f));
        // Eight turns of 11.25 degrees make a corner of 90 over 160 units.
        for (int i = 0; i < 8; ++i) add("r", 20, 90.0f / 8);
    }
}

// A bike with only the controller, a body and a tagged camera object: no lanes, contact flags or
// recorders, so the controller must also run without them. The names are kept so that a test can
// look up the stretch for currentPoint.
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
        GameObject& bike = w.create_object("bike", &mover->game_object());
        bike.set_tag("Player");
        body = &w.create_object("body", &bike);
        w.create_object("cam", &bike).set_tag("Cam_follow");
        psb = &bike.add_component<player_speed_and_bend>();
        psb->player_homove_parent = &mover->game_object();
        psb->rotation_obj = body;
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
    // These start values fail the checks below by themselves, so a stretch that was never visited
    // cannot pass unnoticed.
    float max_straight = 0, min_turn = 1e9f;
    float lean_r = 0, lean_l = 0;
    for (int f = 0; f < 60 * 150; ++f) {
        r.w.step(kFrame);
        int cp = r.mover->currentPoint;
        // Logs changes only. At 155 the bike covers about 2.6 units per frame and the shortest
        // stretch is 20, so no waypoint should pass between two looks.
        if (cp != seq.back()) seq.push_back(cp);
        const std::string& here = r.names[size_t(cp)];
        float lean = r.body->local_euler().z;
        if (here == "Waypoint") max_straight = std::max(max_straight, r.mover->speed);
        // The first ten seconds are left out, so the run-up from a speed of 20 cannot set the
        // minimum.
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
    EXPECT_GT(max_straight, 140);
    EXPECT_GT(min_turn, 60);
    EXPECT_LT(min_turn, 75);
    // Right turns lean to 360 - 30; the left kink leans toward 30.
    EXPECT_GT(lean_r, 300);
    EXPECT_LT(lean_l, 40);
    // The kink is only 60 long and gone in about half a second, so the lean may not reach 30; the
    // range asks only for a clear lean to the left.
    EXPECT_GT(lean_l, 0.5);
}

TEST(player_speed_and_bend, WhatItKeepsMayBeDestroyedUnderIt) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> destroy;
        // Whether losing the object must leave a warning in the log; the final check also fails if
        // one appears where none is expected.
        bool warns;
    };
    const Case cases[] = {
        {"the mover", [](Rig& r) { r.w.destroy(*r.mover); }, true},
        {"the leaning body", [](Rig& r) { r.w.destroy(*r.body); }, false},
        {"the camera-follow object", [](Rig& r) { r.w.destroy(*r.cam); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A turn, so the controller has a lean to apply to the body while the object is missing.
        Rig r("r");
        c.destroy(r);
        test::run_frames(r.w, 30);
        // Calls the endings that use the mover, the body and the camera object, with frames in
        // between. Getting through them without a crash is the main point of the test.
        r.psb->lap_complete();
        r.psb->lap_complete_animate_cam_follow();
        test::run_frames(r.w, 30);
        r.psb->death();
        test::run_frames(r.w, 30);
        EXPECT_EQ(r.w.log().contains("bike: player_speed_and_bend has no mover"), c.warns);
    }
}

}  // namespace
}  // namespace skv
