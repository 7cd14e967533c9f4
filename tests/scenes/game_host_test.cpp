/*
 * Checks the host that stands between the window and a world: whether it sees a race, where its
 * lane presses go, which buttons it lists and what its start options store. A Game builds a world
 * with the shipped scenes and loads one by name; a test then steps that world frame by frame and
 * asks a GameHost about it. Two direct lookups, a scan of the world and a message sent straight to
 * the dresser, serve as the yardstick for the host's answers.
 */
#include "scenes/game_host.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/memory_store.hpp"
#include "common/ui_button.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/intro_switch.hpp"
#include "ride/bike_dresser.hpp"
#include "ride/lane_control.hpp"
#include "scenes/active_race.hpp"
#include "scenes/scene_catalog.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

using test::kFrame;
using test::run_frames;

// Reads the level files on the first call and keeps the list for the rest of the program. A failed
// load is therefore reported in whichever test asks first, and later tests get the same list
// without a second report.
const LevelList& shipped_levels() {
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

// A world with the game's scenes, as the window starts one.
struct Game {
    World w;
    explicit Game(uint64_t seed = 7) : w(seed) {
        w.store().set_int(keys::privacyPolicyAccepted, 1);
        SceneCatalog::register_scenes(w, shipped_levels());
    }
    bool load(const std::string& scene, bool intro) {
        // The skip has to come before the load, so that the race scene already finds it when it
        // starts.
        if (!intro) GameHost(w).skip_intro();
        return w.load_scene_now(scene);
    }
    std::vector<std::string> button_names() {
        std::vector<std::string> out;
        for (UiButton* b : GameHost(w).buttons()) out.push_back(b->game_object().name());
        return out;
    }
};

bool has(const std::vector<std::string>& names, const std::string& n) {
    return std::find(names.begin(), names.end(), n) != names.end();
}

// The lookup the window used before the host: the first awake bike dresser of the world.
const char* press_as_before(World& w, GameHost::Lane lane) {
    auto* dresser = w.find_component<Handle_child_Behavior>();
    if (!dresser) return nullptr;
    const char* op = lane == GameHost::Lane::left ? "swap_left" : "swap_right";
    dresser->game_object().send_message(op);
    return op;
}

// The race bike's lane control, awake or not.
swipe* lane_control(World& w) {
    // Without a live race there is no rig, and the null is carried through to the caller, which
    // has to test the result before using it.
    const RaceRig* rig = w.statics<ActiveRace>().live();
    GameObject* bike = rig ? rig->bike.get() : nullptr;
    return bike ? bike->get_component<swipe>() : nullptr;
}

TEST(GameHost, FindsTheBikeTheWorldScanFindsThroughIntroRaceMenuAndRestart) {
    Game g;
    GameHost host(g.w);
    int on = 0, off = 0;
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            g.w.step(kFrame);
            const bool scanned = g.w.find_component<Handle_child_Behavior>() != nullptr;
            // The two answers are compared after every single step, so a host that is one frame
            // late at a scene change fails here. A failed ASSERT leaves the lambda and not the
            // test, so the later stretches still run.
            ASSERT_EQ(host.race_on(), scanned) << g.w.scene_name() << " frame " << i;
            (scanned ? on : off) += 1;
        }
    };
    ASSERT_TRUE(g.load("menu", true));
    watch(30);
    ASSERT_TRUE(g.load("Level_1", true));  // its intro plays, then the race
    watch(60 * 8);
    g.w.input().press_confirm();  // skips what is left of the intro
    watch(60 * 4);
    g.w.load_scene("Level_1");  // a restart: the same scene again
    watch(60 * 4);
    g.w.load_scene("menu");
    watch(30);
    // Guards against a run in which both lookups agree merely because nothing ever happens. The
    // Level_1 stretches last 480 + 240 + 240 = 960 frames, of which more than 720 must have a
    // bike; the two menu stretches give 30 + 30 = 60 frames without one.
    EXPECT_GT(on, 60 * 12);
    EXPECT_GE(off, 60);
    EXPECT_FALSE(host.race_on());
}

TEST(GameHost, LanePressesMoveTheBikeAsTheDresserLookupDid) {
    using L = GameHost::Lane;
    struct Case {
        bool intro;  // pressed while the intro plays (its rider is dressed too)
        std::vector<L> presses;
    };
    const Case cases[] = {{false, {L::left}},
                          {false, {L::right, L::right}},
                          {false, {L::left, L::left, L::left}},
                          {false, {L::right, L::left}},
                          {true, {L::left, L::right, L::right}}};
    for (const Case& c : cases) {
        const std::vector<L>& presses = c.presses;
        // Both games start from the same default seed and are stepped in lockstep, so the way a
        // press is delivered is the one difference between them and positions can be compared
        // exactly.
        Game host_game, old_game;
        ASSERT_TRUE(host_game.load("Level_1", c.intro));
        ASSERT_TRUE(old_game.load("Level_1", c.intro));
        run_frames(host_game.w, 2);
        run_frames(old_game.w, 2);
        GameHost host(host_game.w);
        swipe* lanes = lane_control(host_game.w);
        swipe* old_lanes = lane_control(old_game.w);
        ASSERT_TRUE(lanes && old_lanes);
        const int start = lanes->lane();
        for (L l : presses) {
            const char* op = host.press_lane(l);
            ASSERT_NE(op, nullptr);
            // The call in the argument does work too: it sends the same press to the second game.
            // Dropping it would let the two games drift apart.
            EXPECT_STREQ(op, press_as_before(old_game.w, l));
            for (int i = 0; i < 40; ++i) {
                host_game.w.step(kFrame);
                old_game.w.step(kFrame);
                ASSERT_EQ(lanes->lane(), old_lanes->lane());
                ASSERT_EQ(lanes->game_object().position(), old_lanes->game_object().position());
            }
        }
        int expected = start;  // the intro's rider takes the presses, not the race's bike
        // Lanes run from 1 to 3 and a press at the edge changes nothing. From lane 2, three lefts
        // give 1, 1, 1, and right then left gives 3, 2.
        if (!c.intro)
            for (L l : presses) expected = std::clamp(expected + (l == L::left ? -1 : 1), 1, 3);
        EXPECT_EQ(lanes->lane(), expected);
    }
    // Without a race the presses reach nobody.
    Game menu;
    ASSERT_TRUE(menu.load("menu", true));
    EXPECT_EQ(GameHost(menu.w).press_lane(GameHost::Lane::left), nullptr);
}

TEST(GameHost, ListsTheButtonsOfThePopupOpen) {
    Game g;
    ASSERT_TRUE(g.load("menu", true));
    run_frames(g.w, 2);
    GameHost host(g.w);
    EXPECT_FALSE(host.race_on());
    EXPECT_FALSE(host.popup_open());
    for (const char* b : {"PlayBtn", "rate_btn", "more_btn", "settings_btn", "daily_deal_btn"})
        EXPECT_TRUE(has(g.button_names(), b)) << b;

    ASSERT_TRUE(g.load("Level_1", false));
    run_frames(g.w, 60);
    ASSERT_TRUE(host.race_on());
    EXPECT_FALSE(host.popup_open());
    const std::vector<std::string> racing = g.button_names();
    EXPECT_TRUE(has(racing, "PauseButton"));
    EXPECT_FALSE(has(racing, "resume_button"));

    g.w.input().press_back();  // pauses
    run_frames(g.w, 30);
    EXPECT_TRUE(host.popup_open());
    EXPECT_FALSE(host.revive_offer_open());
    const std::vector<std::string> paused = g.button_names();
    for (const char* b : {"resume_button", "pause_restart_button", "pause_menu_button"})
        EXPECT_TRUE(has(paused, b)) << b;
    for (const std::string& n : paused) {
        GameObject* popup = g.w.find("paused");
        ASSERT_NE(popup, nullptr);
        bool inside = false;
        // Climbs from the button to the root and notes whether the popup is met on the way. A name
        // that find does not know never enters the loop, so it fails as not inside.
        for (GameObject* o = g.w.find(n); o; o = o->parent()) inside = inside || o == popup;
        EXPECT_TRUE(inside) << n << " is listed but not on the pause popup";
    }
}

TEST(GameHost, TheIntroSkipStartsTheRaceWithItsGamePlay) {
    for (bool skip : {false, true}) {
        Game g;
        ASSERT_TRUE(g.load("Level_1", !skip));
        run_frames(g.w, 2);
        const auto& s = g.w.statics<handle_intro_and_play::Statics>();
        // The intro is requested as the opposite of skip, so one pass must show and count an intro
        // and the other must do neither, while both end up in the same scene.
        EXPECT_EQ(s.intro_showing, !skip) << skip;
        EXPECT_EQ(s.intros_played, skip ? 0 : 1) << skip;
        EXPECT_EQ(g.w.scene_name(), "Level_1");
    }
}

TEST(GameHost, StartFlagsSetTheTutorialPagesAndTheBike) {
    MemoryStore store;
    GameHost::pass_tutorial_pages(store);
    EXPECT_EQ(store.get_int(keys::play_help_boost_motion, 0), 1);
    EXPECT_EQ(store.get_int(keys::play_help_slow_motion, 0), 1);
    EXPECT_EQ(store.get_int(keys::Revive_chance, 0), 2);
    EXPECT_EQ(store.get_int(keys::boost_motion, 0), 3);
    EXPECT_EQ(store.get_int(keys::slow_motion, 0), 3);
    // Indexed by bike number minus one: bike 3 expects 8 and bike 5 expects 10. The same store is
    // reused for all five, so each choice must overwrite the bike and the health left by the one
    // before.
    const int full_health[] = {6, 6, 8, 6, 10};
    for (int bike = 1; bike <= 5; ++bike) {
        GameHost::choose_bike(store, bike);
        EXPECT_EQ(store.get_int(keys::Player, 0), bike);
        EXPECT_EQ(store.get_int(keys::Health, 0), full_health[bike - 1]) << bike;
    }
}

}  // namespace
}  // namespace skv
