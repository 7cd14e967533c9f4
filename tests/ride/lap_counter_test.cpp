/*
 * Checks how laps are counted and what a pass of the lap line sets off: speed and fuel use, the
 * lap text, lane values, commentary and, on the last pass, the end of the race. LapScene builds a
 * small world in which the lap component watches a carrier object, while speed and fuel use sit on
 * a separate bike and its parent. The tests either let CircleDriver carry the carrier round at a
 * known pace or switch the driver off and place it by hand. The last test runs a one-lap race on
 * the full rig, where the ride itself reaches the line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ride/lane_difficulty.hpp"
#include "ride/lap_counter.hpp"
#include "ride_rig.hpp"

namespace skv::test {
namespace {

using lanes = global_variable_during_play_mode;

// Counts the lap camera moves and the race-over stop that reach an object.
class AnimLog : public Component {
  public:
    int laps = 0, race_over = 0;
    void lap_complete_anim() { ++laps; }
    void race_over_anim() { ++race_over; }
    OpTable ops() const override {
        static constexpr OpEntry table[] = {op<&AnimLog::lap_complete_anim>("lap_complete_anim"),
                                            op<&AnimLog::race_over_anim>("race_over_anim")};
        return table;
    }
};

// Drives `player` round a circle through the lap line at the origin, starting opposite it.
class CircleDriver : public Component {
  public:
    float radius = 100;
    float period = 8;  // game seconds per lap
    float angle = kPi;
    void update() override {
        // The angle starts at half a turn and the line is reached at a full one, so with a period
        // of 8 the passes fall at 4, 12 and 20 seconds. At radius 100 the speed is about 78.5
        // units per second.
        angle += 2 * kPi / period * world().clock().delta_time();
        game_object().set_position(
            {radius * std::sin(angle), 0, radius - radius * std::cos(angle)});
    }
};

struct LapScene {
    World w;
    GameObject* bike = nullptr;
    GameObject* player = nullptr;
    GameObject* finish = nullptr;
    GameObject* cont = nullptr;
    UiText* label = nullptr;
    SoundLog* sounds = nullptr;
    AnimLog* cam_anims = nullptr;
    AnimLog* bike_anims = nullptr;
    player_speed_and_bend* psb = nullptr;
    fueling* fuel = nullptr;
    lap_complete* lap = nullptr;
    CircleDriver* driver = nullptr;

    explicit LapScene(int total) {
        GameObject& parent = w.create_object("bike_parent");
        fuel = &parent.add_component<fueling>();
        fuel->fuel_consuption = 0.01f;
        bike = &w.create_object("bike", &parent);
        bike->set_tag("Player");
        psb = &bike->add_component<player_speed_and_bend>();
        bike_anims = &bike->add_component<AnimLog>();
        GameObject& cam = w.create_object("cam_follow", bike);
        cam.set_tag("Cam_follow");
        cam_anims = &cam.add_component<AnimLog>();
        GameObject& snd = w.create_object("sounds");
        snd.set_tag("Sound");
        sounds = &snd.add_component<SoundLog>();
        player = &w.create_object("carrier");
        driver = &player->add_component<CircleDriver>();
        GameObject& cube = w.create_object("lap_line");
        finish = &w.create_object("finish_lane", &cube);
        cont = &w.create_object("continue_lane", &cube);
        // Both decorations start the other way round from what the start of the race must show, so
        // the first frames have to swap them.
        cont->set_active(false);
        finish->set_active(true);
        GameObject& text = w.create_object("lap_text");
        label = &text.add_component<UiText>();
        label->text = "1";
        GameObject& line = w.create_object("lap_complete");
        lap = &line.add_component<lap_complete>();
        lap->lap_complete_cube = &cube;
        lap->player = player;
        lap->lap_text = &text;
        lap->total_Laps = total;
        lap->inc_in_speed = 20;
        lap->consuption = 0.002f;
        lap->lane_1_start = 5;
        lap->lane_2_start = 6;
        lap->lane_3_start = 9;
        lap->lane_1_decrease = 1;
        lap->lane_2_decrease = 2;
        lap->lane_3_decrease = 3;
        lap->finish_lane = finish;
        lap->continue_lane = cont;
    }
    // Adding 0.5 rounds to the nearest whole frame, since the cast alone would cut the fraction
    // off.
    void seconds(double s) { run_frames(w, int(s * 60 + 0.5)); }
    // The lane values belong to the world, not to the lap component, so they are read from there
    // each time.
    lanes::lanes values() { return lanes::values(w); }
};

TEST(Laps, EachPassCountsOnceAndTheLastEndsTheRace) {
    struct Case {
        int total;
        std::vector<int> commentary;
        std::vector<std::string> lap_texts;  // after each pass
        std::vector<int> lane_1;             // after each pass
    };
    // With three laps the commentary runs 2, 3, 4: the pass into the last lap plays 3 and the
    // finish 4. The finish changes neither the text nor the lane values, hence the repeated last
    // entries.
    const Case cases[] = {
        {1, {4}, {"1"}, {5}},
        {2, {3, 4}, {"2", "2"}, {4, 4}},
        {3, {2, 3, 4}, {"2", "3", "3"}, {4, 3, 3}},
    };
    for (const Case& c : cases) {
        LapScene s(c.total);
        int straight = s.psb->straight_speed, turn = s.psb->turn_speed;
        SCOPED_TRACE(c.total);
        s.seconds(0.5);
        EXPECT_FALSE(s.finish->active_self());
        EXPECT_TRUE(s.cont->active_self());
        EXPECT_EQ(s.values().lane_1_diff, 5);
        // Passes at 4 s, 12 s, 20 s: check one second after each.
        for (int pass = 1; pass <= c.total; ++pass) {
            // The wait is worked out from the current clock, so rounding does not build up over
            // the passes.
            s.seconds(4 + 8 * (pass - 1) + 1 - s.w.clock().time());
            SCOPED_TRACE(pass);
            // The count starts at 1, the lap being driven, so it stays one ahead of the passes.
            EXPECT_EQ(s.lap->Laps_covered, 1 + pass);
            // Speed and fuel use rise on the last pass as well, unlike the text and the lane
            // values.
            EXPECT_EQ(s.psb->straight_speed, straight + 20 * pass);
            EXPECT_EQ(s.psb->turn_speed, turn + 15 * pass);
            EXPECT_NEAR(s.fuel->fuel_consuption, 0.01f + 0.002f * float(pass), 1e-6f);
            EXPECT_EQ(s.label->text, c.lap_texts[size_t(pass - 1)]);
            EXPECT_EQ(s.values().lane_1_diff, c.lane_1[size_t(pass - 1)]);
            bool last = pass == c.total;
            EXPECT_EQ(s.lap->flag, !last);
            EXPECT_EQ(s.cam_anims->laps, last ? pass - 1 : pass);
            EXPECT_EQ(s.lap->game_object().active_self(), !last);
            if (last) {
                EXPECT_EQ(s.psb->current_state, player_speed_and_bend::state::lap_complete);
            }
        }
        EXPECT_EQ(s.sounds->clips("commentary"), c.commentary);
        // The lap object went inactive at the finish, so further rounds past the line change
        // nothing.
        s.seconds(30);
        EXPECT_EQ(s.lap->Laps_covered, c.total + 1);
        EXPECT_EQ(s.sounds->clips("commentary"), c.commentary);
    }
}

TEST(Laps, FinishDecorationComesThreeSecondsAfterThePassThatBeginsTheLastLap) {
    LapScene s(3);
    // The second pass enters the zone about 0.13 s before 12 s, at 78.5 units per second.
    s.seconds(12.5);
    ASSERT_EQ(s.lap->Laps_covered, 3);
    EXPECT_FALSE(s.finish->active_self());
    // The pass comes at about 11.87 s, which puts the change at about 14.87: the clock stands at
    // 14.8 here and at 14.95 after the next wait.
    s.seconds(2.3);
    EXPECT_FALSE(s.finish->active_self());
    s.seconds(0.15);
    EXPECT_TRUE(s.finish->active_self());
    EXPECT_FALSE(s.cont->active_self());
}

TEST(Laps, LaneValuesFallEveryLapAndResetPutsThemBack) {
    LapScene s(4);
    s.seconds(4.5 + 8 * 2);  // three passes
    // Three passes take 1, 2 and 3 each time from starting values of 5, 6 and 9, leaving 2, 0 and
    // 0.
    EXPECT_EQ(s.values().lane_1_diff, 5 - 3);
    EXPECT_EQ(s.values().lane_2_diff, 6 - 6);
    EXPECT_EQ(s.values().lane_3_diff, 9 - 9);
    s.seconds(8);  // the fourth pass ends the race: no change
    EXPECT_EQ(s.values().lane_3_diff, 0);
    GameObject& g = s.w.create_object("globals");
    g.add_component<global_variable_during_play_mode>();
    s.w.finish_setup();
    EXPECT_EQ(g.send_message("reset"), 1);
    EXPECT_EQ(s.values().lane_1_diff, 5);
    EXPECT_EQ(s.values().lane_2_diff, 6);
    EXPECT_EQ(s.values().lane_3_diff, 9);
}

TEST(Laps, LaneValuesAreNotBoundedAndLiveAcrossSceneLoads) {
    World w;
    w.scenes().add("a", [](World&) {});
    lanes::reset(w);
    // Four falls of 2 take the first value from 5 to -3, so nothing stops it at zero, and the
    // scene load does not restore it.
    for (int i = 0; i < 4; ++i) lanes::update_lane_diff(w, 2, 2, 2);
    w.load_scene_now("a");
    EXPECT_EQ(lanes::values(w).lane_1_diff, 5 - 8);
    EXPECT_EQ(lanes::values(w).lane_3_diff, 9 - 8);
}

TEST(Laps, ABikeStandingOnTheLineCountsAgainEveryThreeSeconds) {
    LapScene s(5);
    s.driver->set_enabled(false);
    // 3 units off is inside the zone, so the first pass counts at once, and further ones follow at
    // about 3 and 6 seconds without the bike ever leaving.
    s.player->set_position({3, 0, 0});
    s.seconds(0.1);
    EXPECT_EQ(s.lap->Laps_covered, 2);
    s.seconds(2.8);
    EXPECT_EQ(s.lap->Laps_covered, 2);
    s.seconds(0.2);
    EXPECT_EQ(s.lap->Laps_covered, 3);
    s.seconds(3);
    EXPECT_EQ(s.lap->Laps_covered, 4);
}

TEST(Laps, PassesBeyondTenUnitsDoNotCount) {
    struct Case {
        float offset;  // closest approach to the line
        bool counts;
    };
    const Case cases[] = {{0, true}, {9.9f, true}, {10.1f, false}, {14.5f, false}};
    for (const Case& c : cases) {
        LapScene s(3);
        s.driver->set_enabled(false);
        SCOPED_TRACE(c.offset);
        // The walk goes from z = -60 to 59 in 2 seconds, less than the 3 seconds before a second
        // count, so a pass that counts does so once. At z = 0 the distance is the offset alone:
        // 9.9 is inside, 10.1 outside.
        for (int i = 0; i < 120; ++i) {
            s.player->set_position({c.offset, 0, -60 + float(i)});
            s.w.step(kFrame);
        }
        EXPECT_EQ(s.lap->Laps_covered, c.counts ? 2 : 1);
    }
}

TEST(Laps, AFastLongFrameCannotJumpTheLine) {
    LapScene s(3);
    s.driver->set_enabled(false);
    s.player->set_position({0, 0, -40});
    // This step fixes the position before the jump. Both ends lie 40 units from the line, outside
    // the zone, so only a check along the path between them can find the crossing.
    s.w.step(kFrame);
    s.player->set_position({0, 0, 40});  // 80 units in one frame, across the line
    s.w.step(0.1);
    EXPECT_EQ(s.lap->Laps_covered, 2);
}

TEST(Laps, OneLapRaceOnTheRealRig) {
    RigOptions o;
    o.points = circle_points(16, 200);
    o.speed = 100;
    RideRig rig(o);
    rig.mover->looptype = hoMove::LoopType::loop;
    rig.mover->closePath = true;
    auto& anims = rig.bike->add_component<AnimLog>();
    GameObject& cube = rig.w.create_object("lap_line");
    cube.set_position(o.points[8]);  // half way round
    GameObject& text = rig.w.create_object("lap_text");
    UiText& label = text.add_component<UiText>();
    label.text = "1";
    auto& lap = rig.w.create_object("lap_complete").add_component<lap_complete>();
    lap.lap_complete_cube = &cube;
    lap.player = rig.carrier;
    lap.lap_text = &text;
    lap.total_Laps = 1;
    // 7 differs from the 5 that a reset gives, so finding 7 at the end shows that the value came
    // from here and that the finish did not lower it.
    lap.lane_1_start = 7;
    int straight = rig.psb->straight_speed;
    // 20 seconds go on past the finish, which leaves time to brake to a stop.
    rig.frames(60 * 20);
    EXPECT_EQ(lap.Laps_covered, 2);
    EXPECT_EQ(rig.sounds->clips("commentary"), std::vector<int>{4});
    EXPECT_EQ(label.text, "1");
    EXPECT_EQ(lanes::values(rig.w).lane_1_diff, 7);
    EXPECT_EQ(rig.psb->straight_speed, straight + lap.inc_in_speed);
    EXPECT_EQ(rig.psb->current_state, player_speed_and_bend::state::lap_complete);
    EXPECT_FALSE(rig.sw->enabled());
    EXPECT_TRUE(rig.col->lap_complete_flag);
    EXPECT_FLOAT_EQ(rig.mover->speed, 0);  // braked to a halt
    EXPECT_EQ(anims.race_over, 1);
}

}  // namespace
}  // namespace skv::test
