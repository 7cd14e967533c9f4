// The race scene's heads-up display: built from its layout file, fitting both screens.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/canvas.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "race_fixture.hpp"
#include "race_flow/rider_animations.hpp"
#include "track/checkpoint_spawner.hpp"
#include "track/star_spawner.hpp"

namespace skv::test {
namespace {

// Screen rectangles of the HUD's panels on a screen.
struct Layout {
    // Points at one of the literals in `panels`, and names the panel when two overlap.
    const char* name;
    ScreenRect rect;
};

// Only the six panels are compared with each other, 15 pairs a screen; the elements in `inside`
// may overlap and need only stay on the screen.
TEST(RaceHudBuilder, PanelsFitOnLandscapeAndPortraitScreensWithoutOverlapping) {
    Race r;
    r.frames(1);
    const char* panels[] = {"fuel_panel",   "lap_panel",        "speedometer",
                            "boost_pallet", "slow_down_pallet", "boost_motion_pallet"};
    const char* inside[] = {"fuel_gauge",           "lap_text",         "speed_text",
                            "boost_pallet_counter", "boost_hand",       "slow_motion_hand",
                            "boost_help",           "slow_motion_help", "boost_animated_obj",
                            "slow_motion_pallet"};
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{720, 1280}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        std::vector<Layout> rects;
        // The screen size is passed in rather than set on the world, so one race serves both
        // orientations.
        auto rect_of = [&](const char* n) {
            return r.named(n).get_component<UiRect>()->screen_rect(screen);
        };
        auto on_screen = [&](const char* n, ScreenRect s) {
            EXPECT_GE(s.x, 0) << n;
            EXPECT_GE(s.y, 0) << n;
            EXPECT_LE(s.x + s.w, screen.x) << n;
            EXPECT_LE(s.y + s.h, screen.y) << n;
        };
        for (const char* n : panels) {
            rects.push_back({n, rect_of(n)});
            on_screen(n, rects.back().rect);
        }
        for (const char* n : inside) on_screen(n, rect_of(n));
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const ScreenRect &a = rects[i].rect, &b = rects[j].rect;
                // Two rectangles are apart when one ends at or before the other's start on either
                // axis. Touching edges pass: a panel from x 0 with width 270 is apart from one
                // starting at x 270.
                bool apart =
                    a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << rects[i].name << " and " << rects[j].name;
            }
    }
}

TEST(RaceHudBuilder, TheHudComesFromItsLayoutFile) {
    Race r;
    // These values repeat the shipped layout file, so moving or resizing the fuel panel there
    // means changing them here too.
    const UiRect* fuel = r.named("fuel_panel").get_component<UiRect>();
    EXPECT_EQ(fuel->anchor_min, (Vec2{0, 1}));
    EXPECT_EQ(fuel->size, (Vec2{270, 56}));
    EXPECT_EQ(r.named("fuel_gauge").get_component<UiImage>()->fill, UiImage::Fill::horizontal);
    EXPECT_EQ(r.rig.canvas->name(), "Canvas");
    ASSERT_NE(r.rig.canvas->get_component<Canvas>(), nullptr);
    EXPECT_TRUE(r.named("boost_pallet_icon").get_component<UiImage>()->sprite);
    // A layout that fails to load is logged under its file name, as the broken-layout test below
    // expects, so silence here means that it was accepted.
    EXPECT_FALSE(r.w.log().contains("race_hud"));
}

// The HUD and the level-complete popup count an objective the same way: collected against
// required, so the popup's total is the one the player chased during the race.
TEST(RaceHudBuilder, TheHudAndTheResultPopupCountAgainstTheSameTarget) {
    Race r;
    r.frames(1);
    // Strips the slash and spaces that the labels may carry, so "/ 5" and "5" compare equal.
    auto number = [](std::string s) {
        std::erase_if(s, [](char c) { return c == '/' || c == ' '; });
        return s;
    };
    auto text_of = [&](const char* n) { return r.named(n).get_component<UiText>()->text; };
    const std::string hud_checkpoints = number(text_of("checkpoint_target"));
    const std::string hud_stars = number(text_of("star_target"));
    EXPECT_EQ(hud_checkpoints, std::to_string(r.level->objectives.checkpoints));
    EXPECT_EQ(hud_stars, std::to_string(r.level->objectives.stars));
    auto* cp = r.named("create_check_point").get_component<create_check_point>();
    auto* st = r.named("Stars").get_component<Stars_handler>();
    // Guards the test itself. With 8 placed and 3 required, a popup reading the wrong count would
    // show 8 against the HUD's 3; if both were equal, the mix-up would pass unnoticed.
    ASSERT_NE(cp->Total_check_point_for_lap(), r.level->objectives.checkpoints)
        << "a level that places more checkpoints than it asks for tells the counts apart";
    // The pickups are reported straight to their spawners, so no ride or contact is needed and
    // each count is exactly 1.
    cp->got_Check_point();
    st->got_Star();
    // Called directly so that the popup's totals can be read at once, without finishing the race.
    r.rig.bike->get_component<play_animations>()->check_constraint();
    EXPECT_EQ(text_of("checkPoints"), "1");
    EXPECT_EQ(number(text_of("totalCheckPoints")), hud_checkpoints);
    EXPECT_EQ(text_of("stars"), "1");
    EXPECT_EQ(number(text_of("totalStars")), hud_stars);
    // Collecting must leave the HUD's targets alone; only the collected side of the count moves.
    EXPECT_EQ(number(text_of("checkpoint_target")), hud_checkpoints);
    EXPECT_EQ(number(text_of("star_target")), hud_stars);
}

// A broken layout is reported; the race runs without its HUD and nothing crashes.
TEST(RaceHudBuilder, ABrokenLayoutLeavesTheRaceRunning) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("skv_hud_" + std::to_string(::getpid()));
    fs::create_directories(dir / "ui");
    for (const char* text :
         {"[[element]]\nname = 3\n", "[[element]]\nname = \"play_mode\"\nanchor = \"stretch\"\n"}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the race reads it; opening it again replaces the previous text.
        std::ofstream(dir / "ui" / "race_hud.toml") << text;
        // Tutorials unseen and two boosts saved, so the race reaches the tutorial and swipe code
        // with no HUD from the file. Only the UI screens use this directory; the fixture still
        // loads the levels from the shipped content. Its destructor also checks that no send went
        // without a receiver.
        Race r(1, 0, false, 2, dir.string());
        r.frames(60 * 20);  // past the boost tutorial's start
        r.w.input().queue_swipe(SwipeDirection::up);
        r.w.input().queue_swipe(SwipeDirection::left);
        r.frames(60 * 3);
        EXPECT_TRUE(r.w.log().contains("race_hud.toml")) << text;
        // The canvas object exists even when its layout is refused.
        ASSERT_NE(r.rig.canvas, nullptr);
    }
    // With an error code, remove_all reports a failed cleanup there instead of throwing out of the
    // test.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace skv::test
