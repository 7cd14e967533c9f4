/*
 * Presses the prize wheel screen's button by calling daily_deal_handler and follows the effects
 * through the store, the label, the shine, the wheel and its ticking. The WheelScreen fixture
 * wires these objects together and runs one frame before a test begins. A spin started by a press
 * needs several hundred frames to come to rest, and until then another press is ignored.
 */
#include "menus/wheel_screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "menus/wheel_spin.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/wheel_tick.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

// Members are initialised in the order written, so w must come first and screen must precede the
// objects created under it.
struct WheelScreen {
    World w;
    GameObject& menu = w.create_object("main_menu");
    GameObject& screen = w.create_object("prize_wheel");
    GameObject& wheel = w.create_object("wheel", &screen);
    GameObject& none_left = w.create_object("no_more_daily_deals", &screen);
    GameObject& shine = w.create_object("shine", &screen);
    UiText& label = w.create_object("chances", &screen).add_component<UiText>();
    daily_deal_handler& h = screen.add_component<daily_deal_handler>();
    rotate_wheel& rw = wheel.add_component<rotate_wheel>();
    play_tik_tik& tick = wheel.add_component<play_tik_tik>();

    explicit WheelScreen(int chances) {
        // The count is stored before setup, so the label and the shine can show it after the first
        // frame.
        w.store().set_int(keys::daily_deals_chances, chances);
        menu.set_active(false);
        none_left.set_active(false);
        h.prev_cat = &menu;
        h.no_more_daily_deals = &none_left;
        h.wheel = &wheel;
        h.shine = &shine;
        h.chances_remm = &label;
        rw.main_obj = &screen;
        w.finish_setup();
        run_frames(w, 1);
    }
    int chances() { return w.store().get_int(keys::daily_deals_chances, 0); }
};

TEST(DailyDealHandler, ButtonSpinSpendsOneAndTurnsTheWheel) {
    WheelScreen s(2);
    s.w.events().set_enabled(true);
    EXPECT_EQ(s.label.text, "2");
    EXPECT_TRUE(s.shine.active_self());
    s.h.rotate_wheel();
    EXPECT_EQ(s.chances(), 1);
    EXPECT_EQ(s.label.text, "1");
    // The start speed is held to a range, not a value; the negative sign is the direction of the
    // turn.
    EXPECT_LE(s.rw.rotation, -200);
    EXPECT_GE(s.rw.rotation, -499);
    EXPECT_FALSE(s.shine.active_self()) << "one spin left hides the shine";
    EXPECT_TRUE(s.tick.play_tik_tik_sound);
    EXPECT_NE(s.w.events().lines().find("\"type\":\"spin\""), std::string::npos);
    // A second press while the wheel turns spends nothing.
    float speed = s.rw.rotation;
    s.h.rotate_wheel();
    EXPECT_EQ(s.chances(), 1);
    EXPECT_FLOAT_EQ(s.rw.rotation, speed);
    // Even the fastest start, 499, losing at least 0.75 a frame, is at rest within 666 frames.
    run_frames(s.w, 700);
    EXPECT_FALSE(s.rw.turning());
    EXPECT_FALSE(s.h.wait_for_touch_again);
    EXPECT_FALSE(s.tick.play_tik_tik_sound) << "the ticking stops at rest";
    // With the wheel at rest the press counts again and takes the last spin, from 1 to 0.
    s.h.rotate_wheel();
    EXPECT_EQ(s.chances(), 0);
}

TEST(DailyDealHandler, NoSpinsShowsThePanelAndStoresNothing) {
    WheelScreen s(0);
    EXPECT_FALSE(s.shine.active_self());
    s.h.rotate_wheel();
    EXPECT_TRUE(s.none_left.active_self());
    EXPECT_EQ(s.chances(), 0);
    EXPECT_FALSE(s.rw.turning());
    s.h.close_no_more_daily_deals();
    EXPECT_FALSE(s.none_left.active_self());
}

TEST(DailyDealHandler, SoundSwitchedOffKeepsTheWheelSilent) {
    WheelScreen s(1);
    s.w.store().set_int(keys::Sound, 1);
    // The switch was stored after setup and no frame runs in between, so the press itself has to
    // read it.
    s.h.rotate_wheel();
    EXPECT_FALSE(s.tick.play_tik_tik_sound);
}

TEST(DailyDealHandler, BackKeyReturnsToTheMenu) {
    WheelScreen s(1);
    s.w.input().press_back();
    run_frames(s.w, 1);
    EXPECT_FALSE(s.screen.active_self());
    EXPECT_TRUE(s.menu.active_self());
}

}  // namespace
}  // namespace skv::test
