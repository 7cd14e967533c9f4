// The race's buttons, intro and pause against the house ad network's full-screen ads.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/ui_button.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"
#include "formats/input_script.hpp"
#include "race_flow/ad_policy.hpp"
#include "race_flow/ad_wrapper.hpp"
#include "race_flow/intro_switch.hpp"
#include "race_flow/race_controller.hpp"
#include "scenes/house_ad_provider.hpp"
#include "scenes/scene_catalog.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

// Runs whole races and the menu headless over a house ad provider and checks how full-screen ads
// hold back the game beneath them. Each test builds a HouseAdsRun, which installs the provider in
// the world's AdServices, loads a first scene and lets two seconds pass. From then on a test moves
// time with seconds(), which steps whole frames, and presses with tap(), which aims at the screen
// and so may land on an ad. Results are read from the clock's time scale, the ad counts and the
// controller's race record.
const LevelList& shipped_levels() {
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        // EXPECT rather than ASSERT, because a gtest ASSERT can only return from a void function
        // and this lambda returns the list.
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

// A run of the whole game over the house ads, from `first` (a race without its intro, or the
// menu).
struct HouseAdsRun {
    // Declared before the world so that it is destroyed after it; AdServices holds only a plain
    // pointer to it.
    HouseAdProvider ads{AdsSettings{}};
    World w;
    explicit HouseAdsRun(std::string_view first = "Level_1", int tokens = 0) {
        // The provider, screen size and saved values are all set ahead of load_scene_now, so the
        // first scene is built with them already in place.
        w.statics<AdServices>().provider = &ads;
        w.events().set_enabled(true);
        w.input().set_screen_size({1280, 720});
        w.store().set_int("privacyPolicyAccepted", 1);
        w.store().set_int("Revive_chance", tokens);
        w.store().set_int("play_help_boost_motion", 1);
        w.store().set_int("play_help_slow_motion", 1);
        handle_intro_and_play::ist_time(w) = false;
        SceneCatalog::register_scenes(w, shipped_levels());
        EXPECT_TRUE(w.load_scene_now(first));
        seconds(2);  // the ads have loaded
    }
    ~HouseAdsRun() { w.statics<AdServices>().provider = nullptr; }
    void seconds(double s) {
        // Rounds to whole frames: 0.1 s gives long(6.5) = 6 steps, 0.6 s gives 36.
        for (long i = 0, n = long(s * 60 + 0.5); i < n; ++i) w.step(kFrame);
    }
    // A finger's tap on the middle of the named object, whatever covers it.
    void tap(std::string_view name) {
        // A failed ASSERT here leaves only this helper; the calling test carries on without the
        // press.
        GameObject* o = w.find_any(name);
        ASSERT_NE(o, nullptr) << name;
        const UiRect* r = o->get_component<UiRect>();
        ASSERT_NE(r, nullptr) << name;
        ScreenRect s = r->screen_rect(w.input().screen_size());
        tap_at({s.x + s.w / 2, s.y + s.h / 2});
    }
    // The press is held for one frame and released before six more, so each tap moves the run on
    // by 7 frames, about 0.12 s.
    void tap_at(Vec2 p) {
        w.input().pointer_down(p);
        w.step(kFrame);
        w.input().pointer_up();
        seconds(0.1);
    }
    int interstitials_shown() { return adsManager::counts(w).shown[size_t(AdKind::interstitial)]; }
    bool full_screen() const { return ads.full_screen_on(); }
    handle_canvas_while_playing& controller() { return *handle_canvas_while_playing::instance(w); }
    bool playing() const {
        GameObject* g = w.find_any("game_play");
        return g && g->active_self();
    }
};

TEST(RaceAds, AResumeOrASceneChangeWithinHalfASecondGivesUpThePausesInterstitial) {
    enum class Then { resume, restart, menu, wait };
    // A fresh run for each case, so the count of interstitials starts from zero.
    for (Then then : {Then::resume, Then::restart, Then::menu, Then::wait}) {
        SCOPED_TRACE(int(then));
        HouseAdsRun r;
        r.seconds(2);  // the start panel has given the controls
        r.tap("PauseButton");
        ASSERT_EQ(r.w.clock().time_scale(), 0);
        // With the tap's own 7 frames, about 0.32 s have passed since the press, still inside the
        // half second.
        r.seconds(0.2);
        if (then == Then::resume) r.controller().Pause_resume();
        if (then == Then::restart) r.controller().reset();
        if (then == Then::menu) r.controller().move_to_menu();
        // Long enough for the interstitial to come up in the wait case, although the pause holds
        // the time scale at 0; that case shows that the zeros of the other three mean something.
        r.seconds(1.5);
        EXPECT_EQ(r.interstitials_shown(), then == Then::wait ? 1 : 0);
        EXPECT_EQ(r.full_screen(), then == Then::wait);
    }
}

TEST(RaceAds, NoGameButtonTakesAPressUnderAnInterstitial) {
    HouseAdsRun r;
    r.seconds(2);
    // An interstitial over the running race (one that outlived the moment it was asked for).
    AdsManager::Instance(r.w)->ShowInterstitail();
    r.seconds(0.6);
    ASSERT_TRUE(r.full_screen());
    const UiButton* pause = r.w.find_any("PauseButton")->get_component<UiButton>();
    ASSERT_TRUE(pause->is_active_and_enabled());
    // The button stays active and enabled under the ad; only its interactable flag is taken away,
    // and it comes back once the ad closes.
    EXPECT_FALSE(pause->interactable);
    r.tap("PauseButton");
    EXPECT_EQ(r.w.clock().time_scale(), 1) << "the press belongs to the ad";
    EXPECT_EQ(handle_canvas_while_playing::record(r.w).pauses, 0);
    r.seconds(3);
    ASSERT_TRUE(InputScript::press(r.w, "close"));
    r.seconds(0.2);
    ASSERT_FALSE(r.full_screen());
    EXPECT_TRUE(pause->interactable);
    r.tap("PauseButton");
    EXPECT_EQ(r.w.clock().time_scale(), 0);
    // The pause's own interstitial covers the pause popup's buttons as well.
    r.seconds(1);
    ASSERT_TRUE(r.full_screen());
    r.tap("resume_button");
    EXPECT_EQ(r.w.clock().time_scale(), 0);
}

TEST(RaceAds, TheIntroWaitsUnderAnInterstitialShownBeforeTheRace) {
    HouseAdsRun r("menu");
    // The run's constructor cleared this flag, so it is set again before Level_1 loads; otherwise
    // the race would start without its intro.
    handle_intro_and_play::ist_time(r.w) = true;
    AdsManager::Instance(r.w)->ShowInterstitail();
    r.seconds(0.6);
    ASSERT_TRUE(r.full_screen());
    r.w.load_scene("Level_1");
    r.seconds(0.1);
    ASSERT_NE(r.w.find_any("intro"), nullptr);
    // The same 15 seconds are enough for the intro to give way to play once the ad is closed, so
    // finding it still active here shows that it waited.
    r.seconds(15);
    EXPECT_TRUE(r.w.find_any("intro")->active_self());
    EXPECT_FALSE(r.playing());
    r.tap_at({640, 360});  // a press on the ad does not skip the intro beneath it
    EXPECT_FALSE(r.playing());
    ASSERT_TRUE(InputScript::press(r.w, "close"));
    r.seconds(0.2);
    EXPECT_EQ(r.w.clock().time_scale(), 1);
    r.seconds(15);
    EXPECT_TRUE(r.playing());
}

TEST(RaceAds, TheReviveButtonIsUnavailableWithoutATokenAndTheVideoStillEarnsOne) {
    for (int tokens : {0, 1}) {
        SCOPED_TRACE(tokens);
        HouseAdsRun r("Level_1", tokens);
        r.seconds(2);
        r.controller().show_retrive_pallet("Out Of Fuel");
        r.seconds(0.1);
        const UiButton* revive = r.w.find_any("revive_button")->get_component<UiButton>();
        EXPECT_EQ(revive->interactable, tokens > 0);
        // Alpha drops below 1 exactly when there is no token, so the button also looks
        // unavailable.
        EXPECT_EQ(revive->get_component<UiImage>()->color.a < 1, tokens == 0);
        r.tap("revive_button");
        const auto& rec = handle_canvas_while_playing::record(r.w);
        EXPECT_EQ(rec.outcome, "racing");
        // One token gives one revive and closes the offer; with none, the tap changes nothing and
        // the offer stays open for the video.
        EXPECT_EQ(rec.revives, tokens);
        EXPECT_EQ(r.controller().revive_offer_open(), tokens == 0);
        // The video half needs the offer still open, which holds only for the run without a token.
        if (tokens > 0) continue;
        r.tap("video_button");
        r.seconds(10.5);
        EXPECT_EQ(rec.revives, 1);
        EXPECT_EQ(rec.outcome, "racing");
    }
}

}  // namespace
}  // namespace skv::test
