// The game as the window runs it: a race of level 1 ridden to its level-complete popup,
// drawn at a landscape and a portrait size; the keys that work the window's popups and
// menus (the back key, arrows, Enter) pause, resume and leave the race and every menu screen.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/simulation.hpp"
#include "app/window_app.hpp"
#include "common/ui_button.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"
#include "formats/input_script.hpp"
#include "platform/audio_clip_bank.hpp"
#include "platform/audio_mixer.hpp"
#include "platform/menu_focus.hpp"
#include "platform_support/render_test_support.hpp"
#include "race_flow/race_controller.hpp"
#include "scenes/scene_catalog.hpp"

namespace skv {
namespace {

namespace fs = std::filesystem;

const LevelList& shipped_levels() {
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

bool shown(World& w, const char* name) {
    GameObject* o = w.find_any(name);
    return o && o->active_in_hierarchy();
}

// Level 1 from a fresh store at a screen size, stepped as the window steps it (the mixer
// after every step, the keys' focus around it) and fed the finishing script.
struct WindowRace {
    World w{1};
    AudioClipBank bank = AudioClipBank::synthesized(Simulation::kAudioRate);
    AudioMixer mixer{bank, Simulation::kAudioRate};
    MenuFocus focus;
    InputScript script;
    size_t next = 0;

    explicit WindowRace(Vec2 screen) {
        std::string error;
        fs::path file = fs::path(SKV_CONTENT_DIR).parent_path() / "tests/data/level1_finish.txt";
        EXPECT_TRUE(InputScript::load(file.string(), script, error)) << error;
        w.input().set_screen_size(screen);
        SceneCatalog::register_scenes(w, shipped_levels());
        EXPECT_TRUE(w.load_scene_now("Level_1"));
    }
    bool scripted = true;  // false: the keys alone from here on
    void step() {
        if (scripted) next = script.feed(w.clock().frame_count() + 1, next, w);
        focus.apply(w);
        w.step(WindowApp::kStep);
        mixer.update(w, nullptr, Simulation::kAudioFramesPerStep);
        focus.update(w);
    }
    // Rides until the level-complete popup's buttons are up (the script's last line, the
    // press of one of them, is not reached).
    bool to_the_popup() {
        for (long i = 0; i < 60L * 130; ++i) {
            step();
            if (shown(w, "next_level_button")) {
                for (int k = 0; k < 60; ++k) step();  // its opening motion
                return true;
            }
        }
        return false;
    }
    void key(MenuFocus::Nav n) {
        focus.queue(n);
        step();
    }
    // Shows the focus, then moves it with the arrows until it rests on a button.
    bool walk_to(const std::string& name) {
        key(MenuFocus::Nav::down);
        for (MenuFocus::Nav n : {MenuFocus::Nav::up, MenuFocus::Nav::left, MenuFocus::Nav::right,
                                 MenuFocus::Nav::right, MenuFocus::Nav::down, MenuFocus::Nav::down,
                                 MenuFocus::Nav::left, MenuFocus::Nav::left}) {
            if (focused() == name) return true;
            key(n);
        }
        return focused() == name;
    }
    std::string focused() const {
        return focus.focused() ? focus.focused()->game_object().name() : "none";
    }
};

TEST(WindowFlow, KeysPauseResumeAndPressThePopupsButtons) {
    WindowRace race({1280, 720});
    for (int i = 0; i < 60 * 14; ++i) race.step();  // racing, before the first help page
    ASSERT_EQ(race.w.clock().time_scale(), 1.0f);
    EXPECT_FALSE(MenuFocus::navigating(race.w));

    // Escape is the back key: it pauses, and the pause popup's buttons take the arrows.
    race.w.input().press_back();
    for (int i = 0; i < 30; ++i) race.step();
    EXPECT_EQ(race.w.clock().time_scale(), 0.0f);
    EXPECT_TRUE(shown(race.w, "resume_button"));
    EXPECT_TRUE(MenuFocus::navigating(race.w));
    // While the popup is open the back key does nothing; its resume button resumes, reached
    // by the arrows and pressed by Enter.
    race.w.input().press_back();
    for (int i = 0; i < 30; ++i) race.step();
    EXPECT_EQ(race.w.clock().time_scale(), 0.0f);
    ASSERT_TRUE(race.walk_to("resume_button")) << race.focused();
    race.key(MenuFocus::Nav::press);
    for (int i = 0; i < 30; ++i) race.step();
    EXPECT_EQ(race.w.clock().time_scale(), 1.0f);
    EXPECT_FALSE(shown(race.w, "resume_button"));
    EXPECT_FALSE(MenuFocus::navigating(race.w));
}

TEST(WindowFlow, TheReviveOfferTakesTheKeys) {
    WindowRace race({1280, 720});
    for (int i = 0; i < 60 * 100 && !shown(race.w, "revive_button"); ++i) race.step();
    ASSERT_TRUE(shown(race.w, "revive_button"));
    race.scripted = false;
    for (int i = 0; i < 30; ++i) race.step();  // the panel's opening
    ASSERT_TRUE(race.walk_to("revive_button")) << race.focused();
    race.key(MenuFocus::Nav::press);
    for (int i = 0; i < 30; ++i) race.step();
    EXPECT_FALSE(shown(race.w, "revive_button"));
    EXPECT_EQ(handle_canvas_while_playing::record(race.w).revives, 1);
    EXPECT_EQ(handle_canvas_while_playing::record(race.w).outcome, "racing");
}

TEST(WindowFlow, TheFinishedRaceOffersTheNextLevelToTheKeys) {
    WindowRace race({1280, 720});
    ASSERT_TRUE(race.to_the_popup());
    EXPECT_TRUE(shown(race.w, "complete_menu_button"));
    EXPECT_TRUE(shown(race.w, "complete_restart_button"));
    // Arrows walk the popup's buttons; Enter on the next level's goes on.
    ASSERT_TRUE(race.walk_to("next_level_button")) << race.focused();
    race.key(MenuFocus::Nav::press);
    for (int i = 0; i < 5; ++i) race.step();
    EXPECT_EQ(race.w.scene_name(), "Level_2");
}

// The menu scene worked by keys alone, as the window feeds them: arrows and Enter reach
// every screen, Escape leaves each one, and the race starts from the level selection.
struct MenuKeys {
    World w{1};
    MenuFocus focus;
    MenuKeys() {
        w.input().set_screen_size({1280, 720});
        SceneCatalog::register_scenes(w, shipped_levels());
        EXPECT_TRUE(w.load_scene_now("menu"));
        wait(0.2);
    }
    void step() {
        focus.apply(w);
        w.step(WindowApp::kStep);
        focus.update(w);
    }
    void wait(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) step();
    }
    void key(MenuFocus::Nav n) {
        focus.queue(n);
        step();
    }
    void back() {
        w.input().press_back();
        wait(1);
    }
    static Vec2 centre(const UiButton& b, Vec2 screen) {
        ScreenRect r = b.get_component<UiRect>()->screen_rect(screen);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // Arrows toward the named button until the focus rests on it, then Enter.
    bool press(const std::string& name) {
        GameObject* target = w.find(name);
        UiButton* t = target ? target->get_component<UiButton>() : nullptr;
        if (!t) return false;
        key(MenuFocus::Nav::down);  // shows the focus (or moves it once)
        for (int i = 0; i < 12 && focus.focused() != t; ++i) {
            Vec2 from = centre(*focus.focused(), w.input().screen_size());
            Vec2 to = centre(*t, w.input().screen_size());
            float dx = to.x - from.x, dy = to.y - from.y;
            bool across = std::abs(dx) > std::abs(dy);
            UiButton* before = focus.focused();
            key(across ? (dx > 0 ? MenuFocus::Nav::right : MenuFocus::Nav::left)
                       : (dy > 0 ? MenuFocus::Nav::up : MenuFocus::Nav::down));
            if (focus.focused() == before)  // nothing that way: try the other axis
                key(across ? (dy > 0 ? MenuFocus::Nav::up : MenuFocus::Nav::down)
                           : (dx > 0 ? MenuFocus::Nav::right : MenuFocus::Nav::left));
        }
        if (focus.focused() != t) return false;
        key(MenuFocus::Nav::press);
        wait(1);
        return true;
    }
};

TEST(WindowFlow, EveryMenuScreenIsReachedByArrowsAndEnterAndLeftByEscape) {
    MenuKeys k;
    // A fresh store: the privacy notice comes first, and the keys accept it.
    ASSERT_TRUE(k.press("accept"));
    struct Screen {
        const char* open;   // the main menu's button
        const char* shown;  // a button of the screen it opens
    };
    const Screen screens[] = {{"PlayBtn", "next_bike_btn"},
                              {"daily_deal_btn", "spin_btn"},
                              {"settings_btn", "CloseSettingBtn"}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.open);
        ASSERT_TRUE(k.press(s.open)) << k.focus.focused();
        EXPECT_TRUE(shown(k.w, s.shown));
        if (std::string(s.open) == "settings_btn") {
            ASSERT_TRUE(k.press("CloseSettingBtn"));
        } else {
            k.back();
        }
        EXPECT_FALSE(shown(k.w, s.shown));
        EXPECT_TRUE(shown(k.w, "PlayBtn"));
    }
    // Escape on the level selection goes back to the bikes, and on to the main menu.
    ASSERT_TRUE(k.press("PlayBtn"));
    ASSERT_TRUE(k.press("play_btn"));
    EXPECT_TRUE(shown(k.w, "tap_to_continue"));
    k.back();
    EXPECT_TRUE(shown(k.w, "next_bike_btn"));
    k.back();
    EXPECT_TRUE(shown(k.w, "PlayBtn"));
    // Escape on the main menu asks before quitting; its No keeps the game.
    k.back();
    EXPECT_TRUE(shown(k.w, "quit_no_btn"));
    ASSERT_TRUE(k.press("quit_no_btn"));
    EXPECT_FALSE(k.w.quit_requested());
    // And by keys into the race.
    ASSERT_TRUE(k.press("PlayBtn"));
    ASSERT_TRUE(k.press("play_btn"));
    ASSERT_TRUE(k.press("tap_to_continue"));
    k.wait(9);
    EXPECT_EQ(k.w.scene_name(), "Level_1");
}

class WindowFlowPicture : public ::testing::TestWithParam<Vec2> {};

// The popup as the window draws it: its panel, ticks and buttons fill the middle of the
// screen in colour, at either shape of screen.
TEST_P(WindowFlowPicture, TheLevelCompletePopupIsDrawn) {
    std::string why;
    if (!test::ensure_display(why)) GTEST_SKIP() << "no display: " << why;
    Vec2 size = GetParam();
    WindowRace race(size);
    ASSERT_TRUE(race.to_the_popup());
    WindowConfig cfg;
    cfg.width = int(size.x);
    cfg.height = int(size.y);
    cfg.vsync = false;
    cfg.screenshot_frames = 2;
    cfg.screenshot_path = test::temp_png("level-complete-" + std::to_string(int(size.x)) + "x" +
                                         std::to_string(int(size.y)));
    ASSERT_EQ(WindowApp().run(race.w, cfg), 0);
    test::Picture pic;
    ASSERT_TRUE(pic.load(cfg.screenshot_path));
    EXPECT_EQ(pic.width, int(size.x));
    EXPECT_EQ(pic.height, int(size.y));
    EXPECT_GT(pic.distinct_colours(), 40);
    auto white = [](const uint8_t* p) { return test::is_white(p); };
    EXPECT_GT(pic.count(0.2f, 0.2f, 0.8f, 0.8f, white), 200);  // the popup's texts
    if (!getenv("SKV_KEEP_PICTURES")) fs::remove(cfg.screenshot_path);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowFlowPicture,
                         ::testing::Values(Vec2{1280, 720}, Vec2{720, 1280}),
                         [](const ::testing::TestParamInfo<Vec2>& i) {
                             return i.param.x > i.param.y ? "landscape" : "portrait";
                         });

}  // namespace
}  // namespace skv
