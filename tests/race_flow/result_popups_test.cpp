/*
 * Exercises LoadingPopupsManager inside a full race rig: its survival across scene loads, the
 * boxes each popup opens, the blinking notice and the random popup draw. The tests call the
 * manager's button methods, step the world so that a requested scene load can happen, and then
 * look up objects by name to see what is shown. The manager is expected to outlive the scenes
 * while the race controller is replaced, so the manager has to find the new controller after each
 * load.
 */
#include "race_flow/result_popups.hpp"

#include <gtest/gtest.h>

#include "race_flow_rig.hpp"

namespace skv::test {
namespace {

// Counts managers over the whole world, so a duplicate brought in by a reloaded scene would show
// up. Empty entries in the component list are skipped before the cast.
int managers(World& w) {
    int n = 0;
    for (Component* c : w.components())
        if (c && dynamic_cast<LoadingPopupsManager*>(c)) ++n;
    return n;
}

TEST(LoadingPopupsManager, OneManagerSurvivesRestartsAndNextLevelsAndReachesTheNewController) {
    FlowRig r;
    LoadingPopupsManager* first = &r.popups();
    EXPECT_TRUE(r.w.log().contains("test is null"));
    for (int i = 0; i < 3; ++i) {
        // The restart is followed by a step before the race is started again, giving the scene
        // change a frame to take place.
        r.popups().restart();
        r.step();
        r.start_race();
    }
    EXPECT_EQ(managers(r.w), 1);
    EXPECT_EQ(&r.popups(), first);
    r.controller().level_complete();
    // A handle, unlike a raw pointer, can be tested after its target is destroyed, which is what
    // the check after the next level relies on.
    Handle<handle_canvas_while_playing> old(&r.controller());
    r.popups().nextLevel();
    r.step();
    r.start_race();
    EXPECT_EQ(r.w.scene_name(), "Level_4");
    EXPECT_EQ(managers(r.w), 1);
    EXPECT_EQ(&r.popups(), first);
    EXPECT_FALSE(old);  // the old scene's controller is gone
    // The kept manager's buttons reach the new scene's controller.
    r.controller().Pause_resume();
    EXPECT_TRUE(r.shown("paused"));
    r.popups().resume();
    EXPECT_FALSE(r.shown("paused"));
    // Resuming has to put the time scale back to 1 as well as hide the popup, or the race would
    // stay frozen.
    EXPECT_EQ(r.w.clock().time_scale(), 1);
    r.controller().level_complete_without_both_obj();
    r.popups().menu();
    r.step();
    EXPECT_EQ(r.w.scene_name(), "menu");
    EXPECT_EQ(&r.popups(), first);
    EXPECT_FALSE(r.shown("completed"));
}

TEST(LoadingPopupsManager, EachPopupShowsItsBoxes) {
    struct Case {
        // A pointer to member lets one loop body run the three show methods. The objectives flag
        // says whether the checkpoint and star boxes belong to the popup, which is true for the
        // completed one alone.
        void (LoadingPopupsManager::*show)(bool);
        const char* popup;
        bool objectives;
    };
    for (Case c : {Case{&LoadingPopupsManager::showPause, "paused", false},
                   Case{&LoadingPopupsManager::showLevelFailed, "failed", false},
                   Case{&LoadingPopupsManager::showLevelComplete, "completed", true}}) {
        SCOPED_TRACE(c.popup);
        // A new rig per case, so boxes opened by one popup can't satisfy the checks of the next.
        FlowRig r;
        (r.popups().*c.show)(true);
        EXPECT_TRUE(r.shown(c.popup));
        EXPECT_TRUE(r.shown("cashObject"));
        EXPECT_TRUE(r.shown("overTakesObject"));
        EXPECT_EQ(r.shown("checkPointsObject"), c.objectives);
        EXPECT_EQ(r.shown("starsObject"), c.objectives);
        r.popups().disableAll();
        for (const char* o : {"paused", "failed", "completed", "cashObject", "overTakesObject",
                              "checkPointsObject", "starsObject"})
            EXPECT_FALSE(r.shown(o)) << o;
    }
}

TEST(LoadingPopupsManager, TheNoVideoNoticeBlinksThreeTimesInThreeRealSecondsWhileTimeStands) {
    FlowRig r;
    // With game time stopped, a blink timed by the game clock would never advance, so the notice
    // has to run on real time.
    r.w.clock().set_time_scale(0);
    r.popups().videoNotAvailable();
    int shown_frames = 0, blinks = 0;
    bool was = false;
    // At 60 frames a second, 200 frames are about 3.3 s, a little more than the 3 s of blinking.
    // The state is read before each step, so the frame of the request counts too.
    for (int f = 0; f < 200; ++f) {
        bool now = r.shown("videoNotAvailableText");
        // A blink is counted on the change from hidden to shown, not on each visible frame.
        if (now && !was) ++blinks;
        shown_frames += now;
        was = now;
        r.step();
    }
    EXPECT_EQ(blinks, 3);
    EXPECT_NEAR(shown_frames, 90, 3);  // three half seconds
    EXPECT_FALSE(r.shown("videoNotAvailableText"));
}

TEST(LoadingPopupsManager, ARandomPopupComesFromTheCandidatesSwitchedOn) {
    FlowRig r;
    LoadingPopupsManager& m = r.popups();
    for (int i = 0; i < 4; ++i)
        m.loadingPopupsGamePlay.emplace_back(&r.w.create_object("candidate " + std::to_string(i)));
    // This candidate is a child of the kept manager, so it is still there after the garage scene
    // is loaded below.
    m.loadingPopupsMenu.emplace_back(&r.w.create_object("menu candidate", &m.game_object()));
    r.w.dont_destroy_on_load(m.game_object());
    auto& switches = LoadingPopupsManager::boolean_settings(r.w);
    // Switches match candidates by position: with on, off, on, off, candidates 0 and 2 can be
    // drawn and 1 and 3 can't.
    for (bool on : {true, false, true, false}) switches.push_back({"popup", on, on});
    int picks[4] = {};
    for (int i = 0; i < 400; ++i) {
        GameObject* p = m.getRandomPopup();
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->name().starts_with("candidate ")) << p->name();
        // The last character of the name is the candidate's index, so "candidate 2" adds to
        // picks[2].
        ++picks[p->name().back() - '0'];
    }
    EXPECT_EQ(picks[1] + picks[3], 0);
    // An even draw gives about 200 of the 400 to each of the two, and 150 leaves room for chance.
    EXPECT_GT(picks[0], 150);
    EXPECT_GT(picks[2], 150);
    EXPECT_TRUE(r.w.log().contains("list length: 2"));
    // In a menu-side scene the menu candidates are drawn.
    r.w.load_scene_now("garage");
    GameObject* menu_pick = m.getRandomPopup();
    ASSERT_NE(menu_pick, nullptr);
    // The same switches now apply to the menu list: its one candidate is at position 0, whose
    // switch is on.
    EXPECT_EQ(menu_pick->name(), "menu candidate");
    // Every candidate off, or a candidate without a switch: none.
    for (auto& s : switches) s.defaultValue = false;
    // Clearing defaultValue alone is enough to rule a candidate out; the other flag in the switch
    // keeps its value.
    EXPECT_EQ(m.getRandomPopup(), nullptr);
    switches.clear();
    EXPECT_EQ(m.getRandomPopup(), nullptr);
    EXPECT_TRUE(r.w.log().contains("list length: 0"));
}

}  // namespace
}  // namespace skv::test
