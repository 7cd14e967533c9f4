/*
 * Tests the level selection screen together with its preview fade, its loading circle and the ad
 * policy. LevelScreen registers five small race scenes and a menu scene, then loads the menu,
 * which builds the screen and wires it up. The tests step through the levels, start one and let
 * frames pass until the eight-second wait ends in a scene change. Saved keys decide which levels
 * are open, while state kept in the world's statics lasts across scene loads and limits the
 * interstitials to one per run.
 */
#include "menus/level_selection.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/operations.hpp"
#include "common/ui_image.hpp"
#include "common/world.hpp"
#include "menus/loading_circle.hpp"
#include "menus/menu_setup.hpp"
#include "menus/preview_fade.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/ad_policy.hpp"
#include "race_flow/ad_wrapper.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

// The screen with five levels in a world that has the five race scenes registered.
struct LevelScreen {
    World w;
    level_selection* sel = nullptr;
    level_screen_fade_inout* fade = nullptr;
    UiImage* picture = nullptr;
    UiImage* circle = nullptr;
    GameObject *cat = nullptr, *loading = nullptr, *bikes = nullptr, *lock = nullptr,
               *tap = nullptr, *next_btn = nullptr, *prev_btn = nullptr;
    std::vector<TextureRef> previews;

    LevelScreen() {
        // The saved consent and the event stream are set before the menu loads, so both are in
        // place when the ad objects are created. The stream must be on because interstitials()
        // counts its lines.
        w.store().set_int(keys::privacyPolicyAccepted, 1);
        w.events().set_enabled(true);
        for (int n = 1; n <= 5; ++n)
            w.scenes().add("Level_" + std::to_string(n),
                           [](World& ww) { ww.create_object("race"); });
        // The callback holds a pointer to this fixture and runs on each load of the menu, so the
        // fixture must stay where it was constructed.
        w.scenes().add("menu", [this](World& ww) { build(ww); });
        w.load_scene_now("menu");
    }
    // Runs again whenever the menu is loaded, pointing the fixture's members at the new scene's
    // objects. Pointers copied out of the fixture before a reload must not be used after it.
    void build(World& ww) {
        // The real ad policy and its wrapper, without an ad network: the wrapper counts its
        // requests and writes its analytics to the event stream.
        if (!adsManager::Instance(ww)) ww.create_object("adsManager").add_component<adsManager>();
        // This type differs from the one above only in the case of its first letter. It is created
        // on each build, while the other is added only when the world has no instance yet.
        ww.create_object("AdsManager").add_component<AdsManager>();
        bikes = &ww.create_object("bike_selection");
        bikes->set_active(false);
        GameObject& screen = ww.create_object("level_selection");
        picture = &screen.add_component<UiImage>();
        fade = &screen.add_component<level_screen_fade_inout>();
        // The fade starts switched off, so a fade found running was started by a level step.
        fade->set_enabled(false);
        fade->change = 0.1f;
        previews.clear();
        for (int i = 0; i < 5; ++i) {
            // Each preview is a texture of its own and is kept here as well, so a test can tell
            // which picture is shown by comparing references.
            previews.push_back(make_solid_texture({0.1f * float(i), 0, 0, 1}));
            fade->sp.push_back(previews.back());
        }
        sel = &screen.add_component<level_selection>();
        cat = &ww.create_object("level_selection_cat", &screen);
        loading = &ww.create_object("loading_cat", &screen);
        circle = &ww.create_object("circle", loading).add_component<UiImage>();
        loading->add_component<LoadingCircle>().circularSilder = circle;
        // The loading panel starts hidden, so its active flag shows whether play() was accepted.
        loading->set_active(false);
        lock = &ww.create_object("lock_panel", cat);
        tap = &ww.create_object("tap_to_continue", cat);
        next_btn = &ww.create_object("next_level_btn", cat);
        prev_btn = &ww.create_object("prev_level_btn", cat);
        sel->level_selection_cat = cat;
        sel->loading_cat = loading;
        sel->prev_bg = bikes;
        sel->lock_panel = lock;
        sel->tap_to_continue = tap;
        sel->next_level_btn = next_btn;
        sel->prev_level_btn = prev_btn;
        sel->total_level = 5;
        for (int i = 0; i < 5; ++i) {
            sel->lev_num.push_back(&ww.create_object("title_" + std::to_string(i), cat));
            sel->objective.push_back(&ww.create_object("objective_" + std::to_string(i), cat));
        }
    }
    void frames(int n) { run_frames(w, n); }
    // The policy's bottom banner requests (asked for by hideBanner) and interstitials shown.
    int banners_hidden() {
        return w.statics<adsManager::Statics>().requests[size_t(AdKind::banner_bottom)];
    }
    int interstitials() {
        const std::string& lines = w.events().lines();
        int n = 0;
        // The search resumes one character past each match, so every occurrence in the stream is
        // counted once.
        for (size_t at = lines.find("interstitial_showed"); at != std::string::npos;
             at = lines.find("interstitial_showed", at + 1))
            ++n;
        return n;
    }
    // Thirty frames are half a second, longer than the 0.35-second pause between steps, so calls
    // in a row are all accepted.
    void next() {
        sel->next_level();
        frames(30);
    }
};

TEST(LevelSelection, FreshInstallOpensLevelOneAndLocksLevelTwo) {
    LevelScreen s;
    s.frames(1);
    // The fixture does not save this key; the screen opens the first level itself.
    EXPECT_EQ(s.w.store().get_int("level_1", 0), 1);
    EXPECT_EQ(s.sel->current_level(), 1);
    EXPECT_TRUE(s.tap->active_self());
    EXPECT_FALSE(s.lock->active_self());
    EXPECT_FALSE(s.prev_btn->active_self());
    EXPECT_TRUE(s.sel->lev_num[0]->active_self());
    EXPECT_FALSE(s.sel->objective[1]->active_self());
    EXPECT_EQ(s.picture->sprite, s.previews[0]);
    s.next();
    EXPECT_EQ(s.sel->current_level(), 2);
    EXPECT_TRUE(s.lock->active_self());
    EXPECT_FALSE(s.tap->active_self());
    EXPECT_TRUE(s.sel->objective[1]->active_self());
    EXPECT_FALSE(s.sel->objective[0]->active_self());
}

TEST(LevelSelection, StepButtonsAndTheStepPause) {
    LevelScreen s;
    s.frames(1);
    s.sel->next_level();
    s.frames(5);
    s.sel->next_level();  // within 0.35 seconds
    EXPECT_EQ(s.sel->current_level(), 2);
    s.frames(20);
    // From level 2 three of these steps reach level 5, and the other two must change nothing.
    for (int i = 0; i < 5; ++i) s.next();
    EXPECT_EQ(s.sel->current_level(), 5);
    EXPECT_FALSE(s.next_btn->active_self());
    EXPECT_TRUE(s.prev_btn->active_self());
}

TEST(LevelSelection, ThePreviewCrossFadesToTheLevelShown) {
    LevelScreen s;
    s.frames(1);
    s.sel->next_level();
    s.frames(5);
    EXPECT_LT(s.picture->color.a, 1.0f);
    EXPECT_EQ(s.picture->sprite, s.previews[0]) << "the old picture fades out first";
    s.frames(30);
    EXPECT_EQ(s.picture->sprite, s.previews[1]);
    // The fade switches itself off when it is done, so this shows that it ended and was not merely
    // caught halfway.
    EXPECT_FALSE(s.fade->enabled());
    EXPECT_GT(s.picture->color.a, 0.85f);
}

TEST(LevelSelection, OnlyAValueOfOneStartsALevel) {
    struct Case {
        int saved;
        bool shown_open, starts;
    };
    // Only 0 shows the lock. Values of 2 and -1 show the level as open, yet play() starts nothing
    // for them and the world stays in the menu.
    const Case cases[] = {{0, false, false}, {1, true, true}, {2, true, false}, {-1, true, false}};
    for (const Case& c : cases) {
        LevelScreen s;
        s.w.store().set_int("level_2", c.saved);
        s.frames(1);
        s.next();
        s.sel->play();
        SCOPED_TRACE(c.saved);
        EXPECT_EQ(s.tap->active_self(), c.shown_open);
        EXPECT_EQ(s.loading->active_self(), c.starts);
        // 485 frames are just past the eight seconds, so a level that was started has loaded by
        // now.
        s.frames(8 * 60 + 5);
        EXPECT_EQ(s.w.scene_name(), c.starts ? "Level_2" : "menu");
    }
}

TEST(LevelSelection, LoadingFillsTheCircleIgnoresBackAndLoadsAfterEightSeconds) {
    LevelScreen s;
    s.frames(1);
    s.sel->play();
    EXPECT_FALSE(menu_initializer::ist_time(s.w));
    EXPECT_EQ(s.banners_hidden(), 1);
    // 242 frames are about 4.03 of the 8 seconds, so the circle stands near 0.504, within the
    // tolerance of one half.
    s.frames(4 * 60 + 2);
    EXPECT_NEAR(s.circle->fill_amount, 0.5f, 0.02f);
    s.w.input().press_back();
    s.frames(1);
    EXPECT_TRUE(s.loading->active_self()) << "back is ignored while loading";
    EXPECT_FALSE(s.bikes->active_self());
    // This brings the total to 473 frames, short of the 480 that make eight seconds, so the menu
    // must still be loaded. The 12 frames below reach 485 and the race scene takes over.
    s.frames(4 * 60 - 10);
    EXPECT_EQ(s.interstitials(), 1) << "the policy shows it half a second after the ask";
    EXPECT_EQ(s.w.scene_name(), "menu");
    s.frames(12);
    EXPECT_EQ(s.w.scene_name(), "Level_1");
}

TEST(LevelSelection, OneInterstitialPerRun) {
    LevelScreen s;
    s.frames(1);
    s.sel->play();
    s.frames(5 * 60);
    EXPECT_EQ(s.interstitials(), 1);
    // Together with the 5 seconds above this passes the eight-second wait, so the first race scene
    // loads before the menu is opened again.
    s.frames(4 * 60);
    // Reloading the scene rebuilds the screen, but the statics belong to the world and keep
    // onceAd. The event lines are kept too, so a count still at 1 means that the second visit
    // showed none.
    s.w.load_scene_now("menu");
    s.frames(1);
    s.sel->play();
    s.frames(5 * 60);
    EXPECT_EQ(s.interstitials(), 1) << "the second visit of the run asks for none";
    EXPECT_TRUE(s.w.statics<level_selection::Statics>().onceAd);
    s.frames(4 * 60);
    EXPECT_EQ(s.w.scene_name(), "Level_1");
}

TEST(LevelSelection, BackAndReentryShowLevelOneAndPictureZero) {
    LevelScreen s;
    s.frames(1);
    s.next();
    s.next();
    s.w.input().press_back();
    s.frames(1);
    EXPECT_TRUE(s.bikes->active_self());
    EXPECT_FALSE(s.sel->game_object().active_self());
    // The screen was left on level 3. Activating it again must put level, picture and fade index
    // back to the start within one frame, at full opacity and without a cross fade.
    s.sel->game_object().set_active(true);
    s.frames(1);
    EXPECT_EQ(s.sel->current_level(), 1);
    EXPECT_EQ(s.picture->sprite, s.previews[0]);
    EXPECT_FLOAT_EQ(s.picture->color.a, 1);
    EXPECT_EQ(s.fade->sp_num, 0);
}

}  // namespace
}  // namespace skv::test
