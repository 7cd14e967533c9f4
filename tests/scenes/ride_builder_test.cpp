// The ride of a race scene: its components, how they are wired and bound to the HUD.

#include <gtest/gtest.h>

#include "common/box_collider.hpp"

#include <string>
#include <vector>

#include "common/mesh_renderer.hpp"
#include "common/ui_image.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "race_fixture.hpp"
#include "ride/bike_dresser.hpp"
#include "ride/fuel_pickups.hpp"
#include "ride/fuel_tank.hpp"
#include "ride/gesture_help.hpp"
#include "ride/lane_control.hpp"
#include "ride/lane_difficulty.hpp"
#include "ride/lap_counter.hpp"
#include "ride/path_mover.hpp"
#include "ride/speed_and_lean.hpp"
#include "ride/speedometer.hpp"
#include "ride/trailing_follower.hpp"
#include "ride/turn_camera.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

// Builds whole race scenes through the Race fixture and checks the ride in two ways: as built, by
// following the rig's references and comparing numbers with the level's, and as played, after
// frames have run. Played tests queue swipes in the world's input, step frames or run until a
// condition holds under a frame cap, then read the HUD's texts, the clock's time scale and the
// components' state. Each test builds its own Race, so no counts or clock carry over. Two helpers
// near the end turn a tutorial text and a swipe into seconds, so that what the page says can be
// compared with what the game does.
TEST(RideBuilder, TheRigCarriesEveryRideComponentWired) {
    Race r;
    auto* sw = r.rig.bike->get_component<swipe>();
    ASSERT_NE(sw, nullptr);
    // All references are joined in one expectation, so a failure says that some reference is unset
    // but not which one.
    EXPECT_TRUE(sw->nitro && sw->speed_up_down_panel && sw->sound_obj && sw->boost_motion_pallet &&
                sw->slow_motion_pallet && sw->boost_motion_bar && sw->slow_motion_bar &&
                sw->boost_motion_image && sw->slow_motion_image && sw->boost_motion_counter &&
                sw->slow_motion_counter && sw->boost_hand && sw->slow_motion_hand &&
                sw->boost_animated_obj && sw->slow_motion_animated_obj && sw->rotation_obj);
    EXPECT_TRUE(sw->sound_obj->compare_tag("Sound"));

    // The bike's parent trails the carrier; the bike is its first child.
    GameObject* parent = r.rig.bike->parent();
    ASSERT_EQ(parent, r.rig.bike_parent);
    EXPECT_NE(parent, r.rig.carrier);
    EXPECT_EQ(parent->child(0), r.rig.bike);
    ASSERT_NE(parent->get_component<follow_homove_obj>(), nullptr);
    // Comparing with the carrier itself, rather than testing for null, also catches a follower
    // bound to the wrong object.
    EXPECT_EQ(parent->get_component<follow_homove_obj>()->player_homove_parent.get(),
              r.rig.carrier);
    auto* fuel = parent->get_component<fueling>();
    ASSERT_NE(fuel, nullptr);
    EXPECT_TRUE(fuel->fuel_image);
    EXPECT_FLOAT_EQ(fuel->fuel_consuption, r.level->fuel.consumption);
    ASSERT_NE(parent->get_component<Handle_child_Behavior>(), nullptr);

    ASSERT_NE(r.rig.cam_follow->get_component<move_camfollow_at_turn>(), nullptr);
    EXPECT_EQ(r.rig.cam_follow->get_component<move_camfollow_at_turn>()->homove_obj.get(),
              r.rig.carrier);
    ASSERT_NE(r.rig.carrier->get_component<speed_text>(), nullptr);
    EXPECT_TRUE(r.rig.carrier->get_component<speed_text>()->speed_textfield);

    GameObject* counter = r.rig.lap_line->find("lap_complete");
    ASSERT_NE(counter, nullptr);
    auto* lap = counter->get_component<lap_complete>();
    ASSERT_NE(lap, nullptr);
    EXPECT_EQ(lap->total_Laps, r.level->laps);
    EXPECT_EQ(lap->player.get(), r.rig.carrier);
    EXPECT_TRUE(lap->lap_text && lap->finish_lane && lap->continue_lane && lap->lap_complete_cube);

    auto* gen = r.named("re_adjust_fueling").get_component<fuel_generation>();
    ASSERT_NE(gen, nullptr);
    EXPECT_TRUE(gen->fuel_1 && gen->fuel_2);
    EXPECT_TRUE(gen->fuel_1->compare_tag("Fuel"));
    EXPECT_NE(r.named("Canvas handler").get_component<global_variable_during_play_mode>(), nullptr);

    auto* help = r.rig.canvas->get_component<help_boost_slowdown>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->play_cat && help->help_cat_main && help->help_nested_cats[0] &&
                help->help_nested_cats[1] && help->boost_pallet && help->slow_down_pallet);
}

// Level 2 differs from the defaults in its laps and lap settings, so a builder that keeps a
// default shows.
TEST(RideBuilder, TheLapLineCountsTheLevelsOwnLaps) {
    Race r(2);
    const LevelSettings& l = *r.level;
    // Both must differ from the defaults for the checks below to prove anything. If the level were
    // retuned to a default value, the test stops here instead of passing for a builder that
    // ignores the level.
    ASSERT_NE(l.laps, LevelSettings{}.laps);
    ASSERT_NE(l.player.speed_per_lap, PlayerSpeeds{}.speed_per_lap);
    auto* lap = r.rig.lap_line->find("lap_complete")->get_component<lap_complete>();
    EXPECT_EQ(lap->total_Laps, l.laps);
    EXPECT_EQ(lap->inc_in_speed, l.player.speed_per_lap);
    EXPECT_FLOAT_EQ(lap->consuption, l.fuel.per_lap);
    // The array counts lanes from 0, so lane 3 is entry 2.
    EXPECT_EQ(lap->lane_3_decrease, l.lanes.decrease[2]);
    EXPECT_EQ(r.named("lap_total").get_component<UiText>()->text, "/" + std::to_string(l.laps));
}

TEST(RideBuilder, EachBikeWearsItsOwnLook) {
    // Kept outside the loop because each Race is destroyed at the end of its turn, while its look
    // is still needed to compare with later bikes.
    std::vector<TextureRef> bikes, riders;
    for (int bike = 1; bike <= 5; ++bike) {
        Race r(1, bike);
        r.frames(1);
        auto* b = r.rig.heavy_parnt->find("heavy/bike_crb")->get_component<MeshRenderer>();
        auto* d = r.rig.heavy_parnt->find("heavy/biker-v3")->get_component<MeshRenderer>();
        ASSERT_TRUE(b->material.main_texture && d->material.main_texture);
        EXPECT_EQ(b->material.color, (Color{1, 1, 1, 1}));
        for (const TextureRef& t : bikes)
            EXPECT_NE(t->rgba, b->material.main_texture->rgba) << bike;
        for (const TextureRef& t : riders)
            EXPECT_NE(t->rgba, d->material.main_texture->rgba) << bike;
        // Added only after the comparisons, or a texture would be compared with itself and fail.
        // Bike 5 is thus checked against four earlier ones.
        bikes.push_back(b->material.main_texture);
        riders.push_back(d->material.main_texture);
    }
}

TEST(RideBuilder, TheHudShowsTheRide) {
    Race r(1, 0, true, 2);
    r.frames(600);
    auto* mover = r.rig.carrier->get_component<hoMove>();
    // The cast cuts the fraction off, so a speed of 87.9 must show as "87", not "88".
    EXPECT_EQ(r.named("speed_text").get_component<UiText>()->text,
              std::to_string(int(mover->speed)));
    auto* fuel = r.rig.bike_parent->get_component<fueling>();
    EXPECT_FLOAT_EQ(r.named("fuel_gauge").get_component<UiImage>()->fill_amount, fuel->fuel_amount);
    // Shows that fuel has been burnt by now, so the gauge's match above isn't just two untouched
    // starting values.
    EXPECT_LT(fuel->fuel_amount, 1);
    EXPECT_EQ(r.named("lap_text").get_component<UiText>()->text, "1");
    EXPECT_EQ(r.named("lap_total").get_component<UiText>()->text,
              "/" + std::to_string(r.level->laps));
    EXPECT_EQ(r.named("boost_pallet_counter").get_component<UiText>()->text, "2");
    EXPECT_TRUE(r.named("boost_pallet").active_self());

    // A swipe through the input state: the bike changes lane.
    r.w.input().queue_swipe(SwipeDirection::right);
    r.frames(60);
    // The tolerance comes to 1.5, so any x from 13 to 16 counts as the new lane.
    EXPECT_NEAR(r.rig.bike->local_position().x, 14.5f, 0.5f + 1);
    // A swipe up: the time bar and the nitro show.
    r.w.input().queue_swipe(SwipeDirection::up);
    r.frames(10);
    EXPECT_TRUE(r.named("boost_motion_pallet").active_in_hierarchy());
    EXPECT_TRUE(r.w.find_any("nitro")->active_self());
    EXPECT_FLOAT_EQ(r.w.clock().time_scale(), 2);
}

TEST(RideBuilder, FirstRaceShowsTheBoostTutorial) {
    Race r;
    EXPECT_FALSE(r.named("boost_pallet").active_self());
    // 15 seconds into the ride: the start's help, countdown and "GO!" come first.
    run_to_go(r.w);
    // Later moments are measured from here, not from 0, because the length of the start is not
    // fixed by this test.
    const double go = r.w.clock().time();
    EXPECT_GT(go, 5);
    // The two waits bracket the moment the page opens: still hidden 14.9 seconds after the start,
    // shown by 15.05. The open page sets the time scale to 0, so the second wait may end through
    // its cap of 1200 frames rather than by the clock.
    run_until(
        r.w, [&] { return r.w.clock().time() >= go + 14.9; }, 60 * 20);
    EXPECT_FALSE(r.named("help_cat_main").active_self());
    run_until(
        r.w, [&] { return r.w.clock().time() >= go + 15.05; }, 60 * 20);
    EXPECT_TRUE(r.named("help_cat_main").active_self());
    EXPECT_TRUE(r.named("boost_help").active_in_hierarchy());
    EXPECT_FLOAT_EQ(r.w.clock().time_scale(), 0);
    r.w.input().queue_swipe(SwipeDirection::up);
    r.frames(4);
    EXPECT_FALSE(r.named("help_cat_main").active_self());
    EXPECT_FLOAT_EQ(r.w.clock().time_scale(), 2);  // the dismissing swipe is also the first boost
}

TEST(RideBuilder, ThreeLapsEndTheRace) {
    Race r(1, 0, true);
    auto* psb = r.rig.bike->get_component<player_speed_and_bend>();
    auto* lap = r.rig.lap_line->find("lap_complete")->get_component<lap_complete>();
    auto* fuel = r.rig.bike_parent->get_component<fueling>();
    // Overtaken vehicles come back in front of the rider: keep it out of their way.
    r.rig.bike->get_component<BoxCollider>()->set_enabled(false);
    // The condition also refills the tank each time it is asked, so an empty tank can't end the
    // race before the laps do.
    int frames = run_until(
        r.w,
        [&] {
            fuel->fuel_amount = 1;  // no fuel pickups in this scene yet
            return psb->current_state == player_speed_and_bend::state::lap_complete;
        },
        60 * 400);
    // A count below the cap of 24000 frames means the state ended the wait, not the cap.
    EXPECT_LT(frames, 60 * 400);
    // The counter ends one past the level's laps while the HUD stays on the last one: with 3 laps,
    // 4 here and "3" in the text.
    EXPECT_EQ(lap->Laps_covered, r.level->laps + 1);
    EXPECT_FALSE(lap->game_object().active_self());
    EXPECT_EQ(r.named("lap_text").get_component<UiText>()->text, std::to_string(r.level->laps));
    EXPECT_TRUE(r.named("finish_lane").active_self());
    EXPECT_FALSE(r.named("lap_banner").active_self());
    auto& lanes = global_variable_during_play_mode::values(r.w);
    // The decrease applies between laps, not after the last. With 3 laps, a start of 100 and a
    // decrease of 10, the value ends at 100 - 2 * 10 = 80.
    EXPECT_EQ(lanes.lane_1_diff,
              r.level->lanes.start[0] - (r.level->laps - 1) * r.level->lanes.decrease[0]);
}

// The seconds a tutorial page promises ("... for 2.5 seconds ...").
float promised_seconds(const std::string& text) {
    size_t at = text.find(" seconds");
    EXPECT_NE(at, std::string::npos) << text;
    // The expectation above doesn't leave the function, so a text without the word returns 0 here
    // before the position is used.
    if (at == std::string::npos) return 0;
    // Steps back to the space before the number: "for 2.5 seconds" gives "2.5". If the number
    // opens the text, the search finds nothing and adding 1 wraps the result to 0, the right
    // start.
    size_t start = text.find_last_of(' ', at - 1) + 1;
    return std::stof(text.substr(start, at - start));
}

// Real seconds from a swipe until the effect it starts is over.
float effect_seconds(Race& r, SwipeDirection d) {
    r.w.input().queue_swipe(d);
    // The swipe needs frames to take effect. If the scale were still 1, the wait below would end
    // at once and measure nothing.
    r.frames(2);
    EXPECT_NE(r.w.clock().time_scale(), 1);
    // Real time is used because the effect bends the game clock: at scale 2, 2.5 real seconds are
    // 5 game seconds. The two frames already run are not counted, which the callers' tolerance of
    // 0.1 must absorb.
    double began = r.w.clock().real_time_since_startup();
    run_until(
        r.w, [&] { return r.w.clock().time_scale() == 1; }, 60 * 20);
    return float(r.w.clock().real_time_since_startup() - began);
}

TEST(RideBuilder, TutorialPagesSayHowLongEachEffectReallyLasts) {
    Race r(1, 0, true, 2);
    r.w.store().set_int("slow_motion", 2);
    run_to_go(r.w);
    r.frames(60);
    const std::string boost = r.named("boost_help_body").get_component<UiText>()->text;
    const std::string slow = r.named("slow_motion_help_body").get_component<UiText>()->text;
    EXPECT_NEAR(effect_seconds(r, SwipeDirection::up), promised_seconds(boost), 0.1);
    // The boost has ended by now. A down swipe during it would end the boost, as its page says,
    // rather than give a full slowdown to measure.
    r.frames(30);
    EXPECT_NEAR(effect_seconds(r, SwipeDirection::down), promised_seconds(slow), 0.1);
    // Each page says how the effect ends early.
    EXPECT_NE(boost.find("Swipe down"), std::string::npos) << boost;
    EXPECT_NE(slow.find("Swipe up"), std::string::npos) << slow;
}

}  // namespace
}  // namespace skv::test
