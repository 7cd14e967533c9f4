/*
 * Checks the notice strip that is drawn over whatever scene is loaded. The first test follows one
 * overlay through replacement, a scene change, expiry and reuse, calling update() after each world
 * step as the notice's timer needs. The second measures the laid-out rectangles at two screen
 * shapes without running a frame.
 */
#include "platform/notice_overlay.hpp"

#include <gtest/gtest.h>

#include "common/canvas.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

TEST(NoticeOverlay, ShowsTheLatestNoticeForAFewSecondsOfRealTimeAcrossSceneLoads) {
    World w;
    // Each scene makes one marker object, which later proves that the scene change really took
    // place.
    w.scenes().add("menu", [](World& x) { x.create_object("in_menu"); });
    w.scenes().add("Level_1", [](World& x) { x.create_object("in_race"); });
    ASSERT_TRUE(w.load_scene_now("menu"));
    NoticeOverlay overlay;
    EXPECT_FALSE(overlay.showing());
    overlay.show(w, "Saving failed: the disk is full.");
    // Shown while the first notice is still up: the text is replaced at once and the two do not
    // queue.
    overlay.show(w, "Saving works again.");
    EXPECT_TRUE(overlay.showing());
    GameObject* root = w.find("device_notice");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->get_component<Canvas>()->sort_order, NoticeOverlay::kSortOrder);
    EXPECT_EQ(w.find("notice_text")->get_component<UiText>()->text, "Saving works again.");

    // Time stands still in a paused race; the notice counts real time.
    w.clock().set_time_scale(0);
    w.load_scene("Level_1");
    // The loop stops two frames short of the full time and the next one runs three more, so the
    // notice must end within that window. If kSeconds were 4, it would still show after 238 frames
    // and be gone after 241.
    const int frames = int(NoticeOverlay::kSeconds * 60);
    for (int i = 0; i < frames - 2; ++i) {
        w.step(test::kFrame);
        overlay.update(w);
    }
    EXPECT_NE(w.find("in_race"), nullptr);
    EXPECT_TRUE(overlay.showing());
    for (int i = 0; i < 3; ++i) {
        w.step(test::kFrame);
        overlay.update(w);
    }
    EXPECT_FALSE(overlay.showing());

    // An overlay that has expired can be used again, and its text object is found under the same
    // name.
    overlay.show(w, "again");
    EXPECT_TRUE(overlay.showing());
    EXPECT_EQ(w.find("notice_text")->get_component<UiText>()->text, "again");
}

// The strip lies on the screen, across most of its width, at landscape and portrait sizes.
TEST(NoticeOverlay, FitsLandscapeAndPortraitScreens) {
    World w;
    NoticeOverlay overlay;
    overlay.show(w, "Saved progress cannot be written: the folder is read-only.");
    const UiRect* strip = w.find("notice_strip")->get_component<UiRect>();
    const UiRect* text = w.find("notice_text")->get_component<UiRect>();
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{720, 1280}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        ScreenRect r = strip->screen_rect(screen);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, screen.x);
        // The strip stays within a third of the height, 240 units at 720 and about 427 at 1280, so
        // it leaves most of the screen free.
        EXPECT_LE(r.y + r.h, screen.y / 3);
        // At least 1088 units wide in landscape and 612 in portrait.
        EXPECT_GE(r.w, 0.85f * screen.x);
        ScreenRect t = text->screen_rect(screen);
        EXPECT_GT(t.w, 0.8f * r.w);
        EXPECT_GT(t.h, 100);  // room for four lines of text
    }
}

}  // namespace
}  // namespace skv
