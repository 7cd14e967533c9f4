/*
 * Walks the key focus of MenuFocus over the real menu scene and checks where it lands. Keys owns
 * the world and the focus: a key is queued, and the next step applies it, runs a world frame and
 * then updates the focus. The tests cover the walk through the main menu, a menu with ads on it,
 * and a running race, where keys must leave the menus alone.
 */
#include "platform/menu_focus.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/ad_provider.hpp"
#include "common/world.hpp"
#include "ride/time_reasons.hpp"
#include "scenes/game_host.hpp"
#include "scenes/house_ad_provider.hpp"
#include "scenes/house_ad_view.hpp"
#include "scenes/scene_catalog.hpp"

namespace skv {
namespace {

constexpr double kFrame = 1.0 / 60;

const LevelList& shipped_levels() {
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

// A loaded menu with one frame already run, so tests begin with its objects in place.
struct Keys {
    World w;
    MenuFocus focus;
    Keys() {
        w.store().set_int("privacyPolicyAccepted", 1);  // a player who accepted the notice
        SceneCatalog::register_scenes(w, shipped_levels());
        EXPECT_TRUE(w.load_scene_now("menu"));
        step();
    }
    // The order matters: apply acts on queued keys before the world's frame, and update follows
    // the focus afterwards, so a check after step() sees what that frame changed.
    void step() {
        focus.apply(w);
        w.step(kFrame);
        focus.update(w);
    }
    void press(MenuFocus::Nav n) {
        focus.queue(n);
        step();
    }
    std::string focused() const {
        return focus.focused() ? focus.focused()->game_object().name() : std::string("none");
    }
    // A missing object counts as not shown, and so does one whose parent is inactive.
    bool shown(const char* name) const {
        GameObject* o = w.find_any(name);
        return o && o->active_in_hierarchy();
    }
};

using Nav = MenuFocus::Nav;

struct Unheard : AdListener {
    void ad_loaded(AdId, AdKind) override {}
    void ad_failed(AdId, AdKind, std::string_view) override {}
    void ad_opened(AdId, AdKind) override {}
    void ad_clicked(AdId, AdKind) override {}
    void ad_closed(AdId, AdKind) override {}
    void ad_reward(AdId, AdKind) override {}
};

// Searches the parents too, since the button may sit below the view. Null is no ad, which lets the
// results of next() be passed in unchecked.
bool of_an_ad(const UiButton* b) {
    return b && b->game_object().get_component_in_parent<HouseAdView>();
}

// With banners and a rectangle ad on the screen, no key walk from any button (nor the first
// focus) reaches an ad's button, and Enter never presses one.
TEST(MenuFocus, TheFocusNeverEntersAnAd) {
    for (Vec2 size : {Vec2{1280, 720}, Vec2{720, 1280}}) {
        Keys k;
        k.w.input().set_screen_size(size);
        AdsSettings settings;
        settings.load_seconds = 0;
        HouseAdProvider ads(settings);
        Unheard heard;
        std::vector<AdId> ids;
        for (AdKind kind : {AdKind::banner_bottom, AdKind::banner_top, AdKind::rect})
            ids.push_back(ads.request(k.w, kind));
        // The ads need a frame and a poll to become loaded before show, then another frame on the
        // screen.
        k.step();
        ads.poll(k.w, heard);
        for (AdId id : ids) ads.show(k.w, id);
        k.step();
        int ad_buttons = 0;
        for (UiButton* b : k.w.all_of<UiButton>())
            ad_buttons += of_an_ad(b) && b->game_object().active_in_hierarchy();
        // Guards the test itself: without at least three live ad buttons, the checks below would
        // pass on a screen that has no ads.
        ASSERT_GE(ad_buttons, 3);
        // The first pass takes the menu as it loads; the second walks to settings_btn and presses
        // it, so the screen that opens is checked as well.
        for (const char* open : {"", "settings_btn"}) {
            if (*open) {
                k.focus.queue(Nav::press);  // the first focus
                k.step();
                while (k.focused() != open) {
                    UiButton* to = MenuFocus::next(k.w, k.focus.focused(), Nav::right);
                    if (!to) break;
                    k.press(Nav::right);
                }
                k.press(Nav::press);
            }
            std::vector<UiButton*> shown = GameHost(k.w).buttons();
            ASSERT_FALSE(shown.empty());
            // A null start asks where the very first focus would land.
            EXPECT_FALSE(of_an_ad(MenuFocus::next(k.w, nullptr, Nav::down)));
            for (UiButton* from : shown) {
                EXPECT_FALSE(of_an_ad(from)) << from->game_object().name();
                for (Nav n : {Nav::left, Nav::right, Nav::up, Nav::down}) {
                    // next() is static and takes its start as an argument, so all four directions
                    // are asked without moving the real focus.
                    UiButton* to = MenuFocus::next(k.w, from, n);
                    // The message is built on failure alone, and then `to` is an ad's button, so a
                    // null `to` is not dereferenced.
                    EXPECT_FALSE(of_an_ad(to)) << from->game_object().name() << " " << int(n)
                                               << " to " << to->game_object().name();
                }
            }
        }
    }
}

TEST(MenuFocus, ArrowsWalkTheMainMenuAndEnterPressesTheFocusedButton) {
    Keys k;
    EXPECT_FALSE(k.shown("menu_focus"));  // no frame until a key is used
    k.press(Nav::down);                   // the first key only shows the focus, on the main button
    EXPECT_EQ(k.focused(), "PlayBtn");
    EXPECT_TRUE(k.shown("menu_focus_frame"));
    struct Step {
        Nav key;
        const char* lands_on;
    };
    // Each row starts where the one before landed. Right on settings_btn stays put because nothing
    // lies further that way.
    const Step walk[] = {
        {Nav::down, "rate_btn"},      {Nav::right, "more_btn"},   {Nav::right, "settings_btn"},
        {Nav::right, "settings_btn"}, {Nav::left, "more_btn"},    {Nav::left, "rate_btn"},
        {Nav::up, "PlayBtn"},         {Nav::right, "more_btn"},   {Nav::right, "settings_btn"},
        {Nav::up, "daily_deal_btn"},  {Nav::down, "settings_btn"}};
    for (const Step& s : walk) {
        k.press(s.key);
        EXPECT_EQ(k.focused(), s.lands_on);
    }
    k.press(Nav::press);
    EXPECT_TRUE(k.shown("SettingPanel"));
    // Into the panel: the switches are reached and pressed by keys too.
    k.press(Nav::up);
    // With no focus the name would be "none", which fails here unless an object has that name.
    EXPECT_TRUE(k.shown(k.focused().c_str())) << k.focused();
    EXPECT_NE(k.focused(), "settings_btn");
}

TEST(MenuFocus, KeysGoToTheLanesWhileARaceRuns) {
    Keys k;
    ASSERT_TRUE(k.w.load_scene_now("Level_1"));
    k.step();
    EXPECT_FALSE(MenuFocus::navigating(k.w));
    k.press(Nav::down);
    // The key is dropped rather than kept, so it cannot move a menu that opens later in the race.
    EXPECT_EQ(k.focus.pending(), 0u);
    EXPECT_FALSE(k.shown("menu_focus_frame"));
    // A pause hold alone hands the keys back to the menus; no frame is needed in between.
    k.w.clock().scale().hold(time_hold::pause);
    EXPECT_TRUE(MenuFocus::navigating(k.w));
}

}  // namespace
}  // namespace skv
