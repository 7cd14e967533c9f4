// The race flow in real race scenes: the controller and the popups bound to their layouts,
// reached by the buttons a player presses.

#include "scenes/race_flow_builder.hpp"

#include <gtest/gtest.h>

#include "race_flow/intro_switch.hpp"

#include <cstdio>
#include <string>

#include "common/memory_store.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "formats/input_script.hpp"
#include "formats/ui_screens.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/race_controller.hpp"
#include "race_flow/result_popups.hpp"
#include "ride/fuel_tank.hpp"
#include "ride/speed_and_lean.hpp"
#include "scenes/scene_catalog.hpp"
#include "session/race_simulation.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

// Loads Level_1 into a fresh World, presses buttons by name, steps some frames and checks which
// objects are visible, the clock's time scale, the store and the scene name. Race endings are
// brought on by messages to the canvas handler or by emptying the tank, so no test has to ride a
// whole level. The last test goes through RaceSimulation with a script instead and reads the
// summary and events. The level list is loaded on first use and then shared by reference.
const LevelList& levels() {
    static const LevelList l = [] {
        LevelList out;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, out, error)) << error;
        return out;
    }();
    return l;
}

// A run of the game in a race scene, played through its buttons.
struct Game {
    World w;
    // The content directory, the stored values and the scenes are in place before Level_1 loads,
    // so the race starts from them. The two help keys are set as for a returning player, so that
    // no tutorial stops the race. `tokens` becomes the stored number of revives; the default 0
    // leaves none to spend.
    explicit Game(int tokens = 0) {
        w.statics<UiScreens>().content_dir = SKV_CONTENT_DIR;
        w.store().set_int(keys::play_help_boost_motion, 1);
        w.store().set_int(keys::play_help_slow_motion, 1);
        w.store().set_int(keys::Revive_chance, tokens);
        SceneCatalog::register_scenes(w, levels());
        handle_intro_and_play::ist_time(w) = false;  // as after a restart: no intro
        EXPECT_TRUE(w.load_scene_now("Level_1"));
        test::run_frames(w, 2);
    }
    // A name that finds no object counts as not shown, just like an object that is switched off
    // itself or through a parent.
    bool shown(std::string_view name) const {
        GameObject* o = w.find_any(name);
        return o && o->active_in_hierarchy();
    }
    bool press(std::string_view name) { return InputScript::press(w, name); }
    // Ends the race by sending the canvas handler the message named by `op`. The handler must
    // exist, so the race scene has to be loaded.
    void finish(const char* op) { w.find_any("Canvas handler")->send_message(op); }
};

TEST(RaceFlowBuilder, EveryNameOfTheLayoutsIsBoundAndTheControlsShowOnceTheRaceRuns) {
    Game g;
    // A layout name that could not be bound shows up as a log line, not as a failed load, so the
    // log is searched for it.
    for (const auto& line : g.w.log().lines())
        EXPECT_EQ(line.text.find("expected an element"), std::string::npos) << line.text;
    EXPECT_TRUE(g.shown("play_mode"));
    EXPECT_TRUE(g.shown("PauseButton"));
    for (const char* hidden : {"paused", "failed", "completed", "Revive_pallet", "fireworks"})
        EXPECT_FALSE(g.shown(hidden)) << hidden;
    EXPECT_EQ(g.w.find("Canvas handler")->get_component<handle_canvas_while_playing>(),
              handle_canvas_while_playing::instance(g.w));
}

TEST(RaceFlowBuilder, ThePauseButtonAndThePopupsResumeButton) {
    Game g;
    ASSERT_TRUE(g.press("PauseButton"));
    test::run_frames(g.w, 1);
    EXPECT_TRUE(g.shown("paused"));
    EXPECT_FALSE(g.shown("PauseButton"));
    // The pause stops the clock through its time scale, yet the resume button still answers while
    // the scale is 0, and brings it back to 1.
    EXPECT_EQ(g.w.clock().time_scale(), 0);
    EXPECT_FALSE(g.press("PauseButton"));  // hidden with the controls
    ASSERT_TRUE(g.press("resume_button"));
    test::run_frames(g.w, 1);
    EXPECT_FALSE(g.shown("paused"));
    EXPECT_EQ(g.w.clock().time_scale(), 1);
}

TEST(RaceFlowBuilder, AFullSuccessGoesOnToTheNextLevelWithTheSamePopups) {
    Game g;
    // Kept to compare addresses later: the same popups object must survive the change to Level_2
    // and then the one to the menu.
    LoadingPopupsManager* popups = LoadingPopupsManager::instance(g.w);
    g.finish("level_complete");
    EXPECT_TRUE(g.shown("completed"));
    EXPECT_TRUE(g.shown("next_level_button"));
    // Unlocking is stored under the next level's key at the finish itself, before any button is
    // pressed. A missing key reads as the default 0, which is what the missed objective below must
    // leave.
    EXPECT_EQ(g.w.store().get_int("level_2", 0), 1);
    ASSERT_TRUE(g.press("next_level_button"));
    test::run_frames(g.w, 2);
    EXPECT_EQ(g.w.scene_name(), "Level_2");
    EXPECT_EQ(LoadingPopupsManager::instance(g.w), popups);
    EXPECT_FALSE(g.shown("completed"));
    // The next level plays its intro; Enter skips it.
    g.w.input().press_confirm();
    test::run_frames(g.w, 2);
    // The kept popups talk to the new scene's controller.
    ASSERT_TRUE(g.press("PauseButton"));
    EXPECT_TRUE(g.shown("paused"));
    ASSERT_TRUE(g.press("pause_menu_button"));
    test::run_frames(g.w, 1);
    EXPECT_EQ(g.w.scene_name(), "menu");
    EXPECT_EQ(LoadingPopupsManager::instance(g.w), popups);
}

TEST(RaceFlowBuilder, AMissedObjectiveOffersNoNextLevelAndRestartReloadsTheRace) {
    Game g;
    g.finish("level_complete_without_stars_obj");
    EXPECT_TRUE(g.shown("failedTexture"));
    EXPECT_FALSE(g.shown("next_level_button"));
    EXPECT_FALSE(g.press("next_level_button"));
    EXPECT_EQ(g.w.store().get_int("level_2", 0), 0);
    ASSERT_TRUE(g.press("complete_restart_button"));
    test::run_frames(g.w, 2);
    EXPECT_EQ(g.w.scene_name(), "Level_1");
    // The restart must also reset the race record, or the new race would begin with the outcome of
    // the one before.
    EXPECT_EQ(handle_canvas_while_playing::record(g.w).outcome, "racing");
    EXPECT_TRUE(g.shown("play_mode"));
}

TEST(RaceFlowBuilder, WithoutATokenTheReviveButtonIsUnavailableAndTheCountdownFailsTheRace) {
    Game g;
    g.w.find_any("Canvas handler")->send_message("show_retrive_pallet", OpArg{"Out Of Fuel"});
    EXPECT_TRUE(g.shown("Revive_pallet"));
    ASSERT_TRUE(g.press("video_button"));  // no ad wrapper yet: the notice blinks
    EXPECT_TRUE(g.shown("videoNotAvailableText"));
    EXPECT_FALSE(g.press("revive_button"));
    EXPECT_TRUE(g.shown("Revive_pallet"));
    // 302 frames: five seconds at 60 frames a second, and two more so that the check does not fall
    // on the very frame the countdown ends.
    test::run_frames(g.w, 60 * 5 + 2);
    EXPECT_TRUE(g.shown("failed"));
    EXPECT_EQ(g.w.clock().time_scale(), 0);
    ASSERT_TRUE(g.press("failed_menu_button"));
    test::run_frames(g.w, 1);
    EXPECT_EQ(g.w.scene_name(), "menu");
}

TEST(RaceFlowBuilder, AnEmptyTankOpensTheReviveOfferAndATokenPutsTheRiderBackInTheRace) {
    Game g(1);
    g.w.find_component<fueling>()->fuel_amount = 0;
    // The offer does not open at once after the tank is emptied, so the wait is bounded at 1200
    // frames. A result below that bound means the offer came up in time.
    int frames = test::run_until(
        g.w, [&] { return g.shown("Revive_pallet"); }, 60 * 20);
    ASSERT_LT(frames, 60 * 20);
    EXPECT_EQ(g.w.find_any("death_message")->get_component<UiText>()->text, "Out Of Fuel");
    EXPECT_EQ(g.w.find_any("revive_chances")->get_component<UiText>()->text, "1");
    EXPECT_FALSE(g.shown("play_mode"));
    ASSERT_TRUE(g.press("revive_button"));
    // The token is spent by the press itself: the store falls from 1 to 0 before another frame is
    // stepped.
    EXPECT_EQ(g.w.store().get_int(keys::Revive_chance, 0), 0);
    test::run_frames(g.w, 5);
    EXPECT_FALSE(g.shown("Revive_pallet"));
    EXPECT_FALSE(g.shown("failed"));
    EXPECT_GT(g.w.find_component<fueling>()->fuel_amount, 0);
    EXPECT_EQ(handle_canvas_while_playing::record(g.w).revives, 1);
    // The bike comes back to its alive state and shows the controls again.
    test::run_until(
        g.w, [&] { return g.shown("play_mode"); }, 60 * 10);
    // The wait above may also end by reaching its limit, and its result is not kept, so the
    // condition is checked again here.
    EXPECT_TRUE(g.shown("play_mode"));
    EXPECT_EQ(g.w.find_component<player_speed_and_bend>()->current_state,
              player_speed_and_bend::state::alive);
}

TEST(RaceFlowBuilder, AScriptPausesAndTheSummaryTellsTheOutcome) {
    InputScript script;
    std::string error;
    // The race pauses at 60, resumes at 120 and pauses again at 180, with no resume after that.
    // The press at 90 names a button that does not exist, to show that such a press is reported
    // and the run goes on.
    ASSERT_TRUE(
        InputScript::parse("60 press PauseButton\n90 press no_such_button\n"
                           "120 press resume_button\n180 press PauseButton\n",
                           "script", script, error))
        << error;
    MemoryStore store;
    store.set_int(keys::play_help_boost_motion, 1);
    store.set_int(keys::play_help_slow_motion, 1);
    SimulationOptions o;
    o.store = &store;
    o.seconds = 5;
    o.intro = false;  // the race from its first frame
    o.input = &script;
    std::FILE* events = std::tmpfile();
    o.events = events;
    SimulationSummary s;
    // The report of the missing button goes to stderr, so capturing has to begin before the run.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(RaceSimulation::run(levels(), o, s, error)) << error;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("press no_such_button"), std::string::npos) << err;
    EXPECT_EQ(s.outcome, "racing");
    EXPECT_EQ(s.pauses, 2);
    // The second pause is still in force when the run ends, hence two pauses and a stopped clock.
    EXPECT_EQ(s.time_scale, 0);
    EXPECT_EQ(s.score_delta, 0);
    EXPECT_FALSE(s.next_level_unlocked);
    std::string json = s.to_json();
    for (const char* key : {"\"outcome\":\"racing\"", "\"revives\":0", "\"pauses\":2",
                            "\"next_level_unlocked\":false", "\"boost_motion\":"})
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
    EXPECT_EQ(json.back(), '}');
    std::rewind(events);
    std::string lines;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, events)) > 0;) lines.append(buf, n);
    std::fclose(events);
    EXPECT_NE(lines.find("\"pause\""), std::string::npos);
    EXPECT_NE(lines.find("\"resume\""), std::string::npos);
}

}  // namespace
}  // namespace skv
