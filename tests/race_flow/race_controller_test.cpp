/*
 * Plays races on a FlowRig and checks what the race controller shows, saves and does to the clock.
 * A test calls an operation directly, or by name through send_message, then reads the panels,
 * texts, saved values and time reason. A race has one outcome: once it has failed or finished,
 * later revives and payouts are refused. Scene changes asked of the controller take effect on the
 * next frame, so those tests step before they look at the scene name.
 */
#include "race_flow/race_controller.hpp"

#include <gtest/gtest.h>

#include "race_flow/intro_switch.hpp"
#include "race_flow_rig.hpp"
#include "ride/time_reasons.hpp"
#include "track/overtake_counter.hpp"

namespace skv::test {
namespace {

// The time scale a case starts from, with the reason the game sets it for.
struct ScaleCase {
    const char* name;
    void (*set)(TimeScale&);
    // Whether the first Pause_resume from this scale pauses; if not, that call brings the race
    // back to scale 1 at once.
    bool pauses;
};

const ScaleCase kScales[] = {
    {"racing", [](TimeScale& s) { s.set_rate(time_rate::racing); }, true},
    {"boost", [](TimeScale& s) { s.set_rate(time_rate::boost); }, false},
    {"slow_motion", [](TimeScale& s) { s.set_rate(time_rate::slow_motion); }, false},
    {"tutorial", [](TimeScale& s) { s.hold(time_hold::tutorial); }, false},
};

// Each case gets its own rig, sets a scale and calls Pause_resume. Racing takes the pause branch
// and needs a second call to resume; the others should already be back at scale 1, so every case
// ends in the same checks.
TEST(handle_canvas_while_playing, PauseOnlyAtTimeScaleOneAndEveryOtherScaleResumes) {
    for (const ScaleCase& c : kScales) {
        SCOPED_TRACE(c.name);
        FlowRig r;
        r.w.store().set_int("Score", 120);
        set_forward_if_crossed_by_player::shared(r.w).vehicle_crossed = 7;
        c.set(r.w.clock().scale());
        r.controller().Pause_resume();
        if (c.pauses) {
            EXPECT_EQ(r.w.clock().time_scale(), 0);
            EXPECT_EQ(time_reason(r.w.clock().scale()), TimeReason::pause);
            EXPECT_EQ(r.volume(), 0);
            EXPECT_FALSE(r.shown("play_mode"));
            EXPECT_TRUE(r.shown("paused"));
            EXPECT_TRUE(r.shown("cashObject"));
            EXPECT_TRUE(r.shown("overTakesObject"));
            EXPECT_FALSE(r.shown("checkPointsObject"));
            EXPECT_FALSE(r.shown("starsObject"));
            EXPECT_EQ(r.text("cash"), "120");
            EXPECT_EQ(r.text("overTakes"), "7");
            r.controller().Pause_resume();  // the popup's resume
        }
        EXPECT_EQ(r.w.clock().time_scale(), 1);
        EXPECT_EQ(time_reason(r.w.clock().scale()), TimeReason::racing);
        EXPECT_EQ(r.volume(), 1);
        EXPECT_TRUE(r.shown("play_mode"));
        for (const char* popup : {"paused", "cashObject", "overTakesObject"})
            EXPECT_FALSE(r.shown(popup)) << popup;
    }
}

TEST(handle_canvas_while_playing, ResumingWithSoundOffKeepsTheListenerSilent) {
    // Sound saved as 1 means off, so the volume is 0 before the pause and must not rise on resume.
    FlowRig r(0, /*sound_off=*/1);
    EXPECT_EQ(r.volume(), 0);
    r.controller().Pause_resume();
    r.controller().Pause_resume();
    EXPECT_EQ(r.w.clock().time_scale(), 1);
    EXPECT_EQ(r.volume(), 0);
}

TEST(handle_canvas_while_playing, TheBackKeyPausesFromPlayOnlyAndNotFromThePopup) {
    FlowRig r;
    r.w.input().press_back();
    r.step();
    EXPECT_TRUE(r.shown("paused"));
    EXPECT_EQ(r.w.clock().time_scale(), 0);
    r.w.input().press_back();  // play_mode is hidden now: the popup's button resumes
    r.step();
    EXPECT_TRUE(r.shown("paused"));
    EXPECT_EQ(r.w.clock().time_scale(), 0);
}

// Opens the revive offer, then steps real time at a time scale that the case sets.
struct CountdownCase {
    const char* name;
    float scale;
};

// The offer runs 5 real seconds, which is 300 frames at 60 a second, whatever the clock's scale.
// 150 frames leave the bar at 0.5, 149 more reach frame 299 with the offer still open, and 2 more
// pass the end and fail the race.
TEST(handle_canvas_while_playing, TheReviveCountdownRunsFiveRealSecondsAtAnyTimeScale) {
    for (CountdownCase c : {CountdownCase{"still", 0}, {"slow", 0.5f}, {"racing", 1}}) {
        SCOPED_TRACE(c.name);
        FlowRig r(1);
        r.w.clock().set_time_scale(c.scale);
        r.controller().show_retrive_pallet("Out Of Fuel");
        EXPECT_TRUE(r.shown("Revive_pallet"));
        EXPECT_FALSE(r.shown("play_mode"));
        EXPECT_EQ(r.text("death_message"), "Out Of Fuel");
        EXPECT_EQ(r.text("revive_chances"), "1");
        auto bar = [&] {
            return r.w.find_any("Revive_bar")->get_component<UiImage>()->fill_amount;
        };
        EXPECT_FLOAT_EQ(bar(), 1);
        r.step(150);  // 2.5 real seconds
        EXPECT_NEAR(bar(), 0.5f, 1e-3f);
        r.step(149);
        EXPECT_TRUE(r.shown("Revive_pallet"));
        EXPECT_FALSE(r.shown("failed"));
        r.step(2);
        EXPECT_FALSE(r.shown("Revive_pallet"));
        EXPECT_TRUE(r.shown("failed"));
        EXPECT_EQ(r.w.clock().time_scale(), 0);
        EXPECT_EQ(time_reason(r.w.clock().scale()), TimeReason::failed);
        EXPECT_EQ(handle_canvas_while_playing::record(r.w).outcome, "failed");
        EXPECT_EQ(r.saved("Revive_chance"), 1);  // the unspent token stays
    }
}

// With a token, alive_Again takes one away, hides the offer and asks the bike to revive;
// activate_play_mode then brings the controls back. With none, the same call fails the race and
// the bike is not asked.
TEST(handle_canvas_while_playing, AReviveSpendsOneTokenAndWithoutTokensTheRaceFails) {
    {
        FlowRig r(2);
        r.controller().show_retrive_pallet("");
        EXPECT_EQ(r.text("revive_chances"), "2");
        r.controller().alive_Again();
        EXPECT_EQ(r.saved("Revive_chance"), 1);
        EXPECT_EQ(r.w.find_any("bike")->get_component<retrive_probe>()->calls, 1);
        EXPECT_FALSE(r.shown("Revive_pallet"));
        EXPECT_FALSE(r.shown("failed"));
        r.controller().activate_play_mode();  // the speed controller's alive_again
        EXPECT_TRUE(r.shown("play_mode"));
        EXPECT_EQ(handle_canvas_while_playing::record(r.w).revives, 1);
    }
    {
        FlowRig r(0);
        r.controller().show_retrive_pallet("");
        r.controller().alive_Again();
        EXPECT_EQ(r.w.find_any("bike")->get_component<retrive_probe>()->calls, 0);
        EXPECT_TRUE(r.shown("failed"));
        EXPECT_TRUE(r.shown("cashObject"));
        EXPECT_FALSE(r.shown("checkPointsObject"));
        EXPECT_EQ(r.w.clock().time_scale(), 0);
        EXPECT_EQ(r.saved("Revive_chance"), 0);
    }
}

TEST(handle_canvas_while_playing, ASecondReviveInOneOfferSpendsNoSecondToken) {
    // Two tokens, so that a second spend would show as 0 and not be stopped for want of a token.
    FlowRig r(2);
    r.controller().show_retrive_pallet("");
    r.controller().alive_Again();
    r.controller().alive_Again();  // a double press, or a reward arriving after the button
    EXPECT_EQ(r.saved("Revive_chance"), 1);
    EXPECT_EQ(r.w.find_any("bike")->get_component<retrive_probe>()->calls, 1);
    EXPECT_EQ(handle_canvas_while_playing::record(r.w).revives, 1);
    EXPECT_FALSE(r.shown("failed"));
}

TEST(handle_canvas_while_playing, ALateRewardAfterTheCountdownFailedTheRaceKeepsItsToken) {
    FlowRig r(0);
    r.controller().show_retrive_pallet("");
    // One frame past the 300 of the countdown, so the race has failed before the reward comes.
    r.step(301);
    ASSERT_TRUE(r.shown("failed"));
    // The video's reward arrives: the wrapper adds a token and asks for the revive.
    r.w.store().add_int("Revive_chance", 1);
    // There is a token to spend now, yet the failed race refuses: the count stays at 1 and the
    // bike is not called.
    r.controller().alive_Again();
    EXPECT_EQ(r.saved("Revive_chance"), 1);
    EXPECT_EQ(r.w.find_any("bike")->get_component<retrive_probe>()->calls, 0);
    EXPECT_TRUE(r.shown("failed"));
    EXPECT_EQ(r.w.clock().time_scale(), 0);
}

// One finish operation and what it should leave behind: complete stands for full success,
// checkpoints and stars pick the cleared or failed sign in each box, and the three marks are
// objects on the controller's own result panel.
struct FinishCase {
    const char* op;
    const char* outcome;
    bool complete, checkpoints, stars;
    bool chk_mark, star_ok_mark, star_failed_mark;
};

const FinishCase kFinishes[] = {
    {"level_complete", "complete", true, true, true, false, false, false},
    {"level_complete_without_stars_obj", "without_stars", false, true, false, false, false, false},
    {"level_complete_without_checkpoint_obj", "without_checkpoints", false, false, true, true, true,
     false},
    {"level_complete_without_both_obj", "without_both", false, false, false, true, false, true},
};

// A finish in Level_3 writes level_4, the unlock of the next level. Only the complete case pays:
// boost_motion goes from 2 to 3 and slow_motion from 0 to 1, while the other finishes leave both
// as they were. The score is shown but not changed.
TEST(handle_canvas_while_playing, TheFourFinishesShowTheirPopupAndOnlyFullSuccessPays) {
    for (const FinishCase& c : kFinishes) {
        SCOPED_TRACE(c.op);
        FlowRig r;
        r.w.store().set_int("Score", 450);
        r.w.store().set_int("level_4", 1);  // finished before: still pays
        r.w.store().set_int("boost_motion", 2);
        // Back to 0 for these cases, so that an unlock they should not make would show up as 1.
        if (!c.complete) r.w.store().set_int("level_4", 0);
        set_forward_if_crossed_by_player::shared(r.w).vehicle_crossed = 3;
        ASSERT_EQ(r.w.find_any("Canvas handler")->send_message(c.op), 1);
        EXPECT_EQ(r.saved("level_4"), c.complete ? 1 : 0);
        EXPECT_EQ(r.saved("boost_motion"), c.complete ? 3 : 2);
        EXPECT_EQ(r.saved("slow_motion"), c.complete ? 1 : 0);
        EXPECT_EQ(r.saved("Score"), 450);  // no cash at the finish
        EXPECT_TRUE(r.shown("completed"));
        for (const char* box :
             {"cashObject", "overTakesObject", "checkPointsObject", "starsObject"})
            EXPECT_TRUE(r.shown(box)) << box;
        EXPECT_EQ(r.shown("completeTexture"), c.complete);
        EXPECT_EQ(r.shown("failedTexture"), !c.complete);
        EXPECT_EQ(r.shown("next_level_button"), c.complete);
        EXPECT_EQ(r.shown("fireworks"), c.complete);
        EXPECT_EQ(r.shown("checkPointsCleared"), c.checkpoints);
        EXPECT_EQ(r.shown("checkPointsFailed"), !c.checkpoints);
        EXPECT_EQ(r.shown("starsCleared"), c.stars);
        EXPECT_EQ(r.shown("starsFailed"), !c.stars);
        // Reads the mark's own flag, so the state of the result panel above it does not matter.
        auto mark = [&](const char* n) { return r.w.find_any(n)->active_self(); };
        EXPECT_EQ(mark("chkpoint_obj_failed"), c.chk_mark);
        EXPECT_EQ(mark("Star_obj_complete"), c.star_ok_mark);
        EXPECT_EQ(mark("Star_obj_failed"), c.star_failed_mark);
        EXPECT_EQ(r.text("score_lev_complete"), "450");
        EXPECT_EQ(r.text("veh_crossed_lev_complete"), "3");
        EXPECT_EQ(r.text("cash"), "450");
        EXPECT_EQ(r.text("overTakes"), "3");
        EXPECT_FALSE(r.shown("play_mode"));
        EXPECT_EQ(time_reason(r.w.clock().scale()), TimeReason::finished);
        EXPECT_EQ(handle_canvas_while_playing::record(r.w).outcome, c.outcome);
        // A second finish pays nothing more.
        r.controller().level_complete();
        // A full finish stays at 3 and does not go to 4; one that fell short stays at 2, as it
        // cannot be turned into a success afterwards.
        EXPECT_EQ(r.saved("boost_motion"), c.complete ? 3 : 2);
        // Nor can the race be revived once it is over.
        r.controller().show_retrive_pallet("");
        EXPECT_FALSE(r.shown("Revive_pallet"));
    }
}

// Each way out must hide the result, bring the scale back to 1 and ask for its scene. A restart
// leaves the intro flag false; the menu and the next level set it, so that the next race opens
// with the intro.
TEST(handle_canvas_while_playing, TheWaysOutLoadTheirSceneAndSetTheIntroFlag) {
    struct Way {
        const char* op;
        const char* scene;
        bool intro;
    };
    for (Way way : {Way{"reset", "Level_3", false}, Way{"move_to_menu", "menu", true},
                    Way{"load_next_level", "Level_4", true}}) {
        SCOPED_TRACE(way.op);
        FlowRig r;
        // This finish does not unlock level_4, so the 1 expected after load_next_level comes from
        // that operation itself.
        r.controller().level_complete_without_both_obj();
        // Cleared first, so a true afterwards must come from the way out.
        handle_intro_and_play::ist_time(r.w) = false;
        r.w.find_any("Canvas handler")->send_message(way.op);
        EXPECT_FALSE(r.shown("completed"));
        EXPECT_EQ(r.w.clock().time_scale(), 1);
        r.step();
        EXPECT_EQ(r.w.scene_name(), way.scene);
        EXPECT_EQ(handle_intro_and_play::ist_time(r.w), way.intro);
        EXPECT_EQ(r.saved("level_4"), std::string_view(way.op) == "load_next_level" ? 1 : 0);
    }
}

TEST(handle_canvas_while_playing, NextLevelAfterTheLastLevelGoesBackToTheMenu) {
    FlowRig r;
    r.controller().level_complete();
    r.controller().load_next_level();  // Level_3 unlocks 4, which exists
    r.step();
    // Level_4 has its own new controller, which must start before it is used.
    r.start_race();
    ASSERT_EQ(r.w.scene_name(), "Level_4");
    r.controller().level_complete();  // no Level_5
    // The number after 4 has no registered scene, so the controller logs that and loads the menu.
    r.controller().load_next_level();
    r.step();
    EXPECT_EQ(r.w.scene_name(), "menu");
    EXPECT_TRUE(r.w.log().contains("no scene level_5"));
}

// The whole number in the name counts, so Level_10 gives 11; a name without a number gives 0.
TEST(handle_canvas_while_playing, TheNextLevelFollowsTheSceneNumber) {
    struct Name {
        const char* scene;
        int next;
    };
    for (Name n : {Name{"Level_1", 2}, Name{"Level_9", 10}, Name{"Level_10", 11}, Name{"menu", 0},
                   Name{"", 0}})
        EXPECT_EQ(handle_canvas_while_playing::next_level_number(n.scene), n.next) << n.scene;
}

// WatchVideo runs step 1 at once and one more step each frame, even at time scale 0, so n frames
// later the routine is at step n + 1. Both routines write to the same text object.
TEST(handle_canvas_while_playing, TheVideoMessageRunsOneStepAFrameAndTheFirstToEndStopsBoth) {
    FlowRig r;
    r.controller().show_retrive_pallet("");
    r.w.clock().set_time_scale(0);
    r.controller().WatchVideo();  // no ad wrapper: the popups' notice
    EXPECT_TRUE(r.shown("videoNotAvailableText"));
    EXPECT_EQ(r.text("loading_text"), "Loading");
    auto text_after = [&](int frames) {
        r.step(frames);
        return r.text("loading_text");
    };
    // Three frames after the call the routine is at step 4 and shows the first dot; by step 7
    // there are two.
    EXPECT_EQ(text_after(3), "Loading.");
    EXPECT_EQ(text_after(3), "Loading..");
    EXPECT_EQ(text_after(33), "Video Not Found!");  // step 40
    r.controller().WatchVideo();                    // a second routine, 39 steps behind
    EXPECT_EQ(r.text("loading_text"), "Loading");
    EXPECT_EQ(text_after(10), "");  // the first at 50
    // The first resumes after its step 51 and stops both: the second never shows its 13.
    EXPECT_EQ(text_after(7), "");
}

}  // namespace
}  // namespace skv::test
