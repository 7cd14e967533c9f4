/*
 * Drives a HouseAdProvider with simulated 1/60 s frames, first in a bare World and then inside the
 * shipped Level_1 race. Network steps the world, then polls the provider into Heard, which keeps
 * the reports as lines of text the tests compare. Race instead installs the provider in the
 * world's AdServices and does no polling itself. An ad has to be requested, given frames to load,
 * shown, and given frames again before its buttons and reports are checked.
 */
#include "platform/house_ad_provider.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/ui_button.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "race_flow/adsManager.hpp"
#include "race_flow/handle_canvas_while_playing.hpp"
#include "race_flow/handle_intro_and_play.hpp"
#include "scenes/input_script.hpp"
#include "scenes/scene_catalog.hpp"

namespace skv {
namespace {

constexpr double kFrame = 1.0 / 60;

// Loaded on the first call and shared by later ones. The lambda returns a value, which rules out
// ASSERT_TRUE, so a failed load is reported and the list is returned as it stands.
const LevelList& shipped_levels() {
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

// Hears what the network reports.
struct Heard : AdListener {
    std::vector<std::string> calls;
    void note(const char* what, AdKind k) {
        calls.push_back(std::string(what) + " " + std::string(ad_kind_name(k)));
    }
    void ad_loaded(AdId, AdKind k) override { note("loaded", k); }
    // The reason becomes part of the line, as in "failed banner_bottom no fill", so a test can
    // tell the two ways of failing apart.
    void ad_failed(AdId, AdKind k, std::string_view reason) override {
        calls.push_back("failed " + std::string(ad_kind_name(k)) + " " + std::string(reason));
    }
    void ad_opened(AdId, AdKind k) override { note("opened", k); }
    void ad_clicked(AdId, AdKind k) override { note("clicked", k); }
    void ad_closed(AdId, AdKind k) override { note("closed", k); }
    void ad_reward(AdId, AdKind k) override { note("reward", k); }
    bool has(const std::string& c) const {
        return std::find(calls.begin(), calls.end(), c) != calls.end();
    }
};

struct Network {
    World w;
    HouseAdProvider ads;
    Heard heard;
    explicit Network(AdsSettings s = {}) : ads(std::move(s)) {
        w.input().set_screen_size({1280, 720});
    }
    // Rounds to whole frames: 1.9 s gives 114 frames and 0.1 s gives 6. The poll comes after the
    // step, so it sees the state that frame left behind.
    void seconds(double s) {
        for (long i = 0, n = long(s * 60 + 0.5); i < n; ++i) {
            w.step(kFrame);
            ads.poll(w, heard);
        }
    }
    bool press(const char* name) { return InputScript::press(w, name); }
    std::string text(const char* name) {
        GameObject* o = w.find(name);
        UiText* t = o ? o->get_component<UiText>() : nullptr;
        return t ? t->text : "<none>";
    }
};

TEST(HouseAdProvider, RequestsLoadAfterTheirDelayOrFailAsTheSettingsSay) {
    struct Case {
        float fill, failure;
        const char* outcome;
    };
    // The third case has a full fill rate as well as a certain failure, and expects the network
    // error: failure outranks fill.
    for (Case c : {Case{1, 0, "loaded banner_bottom"}, Case{0, 0, "failed banner_bottom no fill"},
                   Case{1, 1, "failed banner_bottom network error"}}) {
        SCOPED_TRACE(c.outcome);
        AdsSettings s;
        s.load_seconds = 2;
        s.fill_rate = c.fill;
        s.failure_rate = c.failure;
        Network n(s);
        AdId id = n.ads.request(n.w, AdKind::banner_bottom);
        // 114 frames fall short of the 120 that two seconds take; the 12 frames below pass them.
        n.seconds(1.9);
        EXPECT_TRUE(n.heard.calls.empty());
        EXPECT_FALSE(n.ads.loaded(id));
        n.seconds(0.2);
        EXPECT_EQ(n.heard.calls, std::vector<std::string>{c.outcome});
        EXPECT_EQ(n.ads.loaded(id), c.fill == 1 && c.failure == 0);
    }
}

TEST(HouseAdProvider, BannersShowAPromotionAtTheBottomOrTheTopAndAClickIsHeard) {
    AdsSettings s;
    s.load_seconds = 0;
    Network n(s);
    AdId bottom = n.ads.request(n.w, AdKind::banner_bottom);
    n.seconds(0.1);
    n.ads.show(n.w, bottom);
    n.seconds(0.1);
    EXPECT_EQ(n.text("promo_title"), "THE HARLAY 900 IS IN THE SHOP");
    GameObject* b = n.w.find("banner");
    ASSERT_NE(b, nullptr);
    // anchor_min.y tells the edge: 0 is the bottom of the screen, 1 the top.
    EXPECT_EQ(b->get_component<UiRect>()->anchor_min.y, 0);
    ASSERT_TRUE(n.press("banner"));
    n.seconds(0.1);
    EXPECT_TRUE(n.heard.has("clicked banner_bottom"));
    // Both kinds of banner are looked up by the name "banner", so the bottom one has to go before
    // the top one is requested.
    n.ads.destroy(n.w, bottom);
    AdId top = n.ads.request(n.w, AdKind::banner_top);
    n.seconds(0.1);
    n.ads.show(n.w, top);
    n.seconds(0.1);
    b = n.w.find("banner");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->get_component<UiRect>()->anchor_min.y, 1);
    EXPECT_EQ(n.text("promo_title"), "A NEW TRACK IS WAITING");
    n.ads.hide(n.w, top);
    // No frame runs in between: hide takes the banner away at once.
    EXPECT_EQ(n.w.find("banner"), nullptr);
}

TEST(HouseAdProvider, AnInterstitialClosesOnlyAfterThreeSecondsOfRealTime) {
    AdsSettings s;
    s.load_seconds = 0;
    Network n(s);
    AdId id = n.ads.request(n.w, AdKind::interstitial);
    n.seconds(0.1);
    n.w.clock().scale().hold(TimeReason::pause);  // the game stands still behind it
    n.ads.show(n.w, id);
    n.seconds(0.1);
    EXPECT_TRUE(n.heard.has("opened interstitial"));
    // The countdown rounds up. After 0.1 s there are 2.9 s left, shown as 3; after 2.6 s there are
    // 0.4 s left, shown as 1.
    EXPECT_EQ(n.text("countdown"), "Close in 3");
    EXPECT_FALSE(n.press("close"));  // not interactable yet
    n.seconds(2.5);
    EXPECT_EQ(n.text("countdown"), "Close in 1");
    // Brings the total to 3.1 s, just past the wait, so the same press that failed above now
    // works.
    n.seconds(0.5);
    ASSERT_TRUE(n.press("close"));
    n.seconds(0.1);
    EXPECT_TRUE(n.heard.has("closed interstitial"));
    EXPECT_FALSE(n.heard.has("reward interstitial"));
    EXPECT_FALSE(n.ads.full_screen_on());
    EXPECT_FALSE(n.ads.loaded(id));  // a shown interstitial is used up
}

TEST(HouseAdProvider, ARewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        AdsSettings s;
        s.load_seconds = 0;
        Network n(s);
        AdId id = n.ads.request(n.w, AdKind::rewarded);
        n.seconds(0.1);
        n.ads.show(n.w, id);
        n.seconds(0.1);
        EXPECT_EQ(n.text("countdown"), "Reward in 10");
        n.seconds(4);
        // 4.1 s have run: 5.9 s left round up to 6, and the bar stands at 4.1 / 10 = 0.41.
        EXPECT_EQ(n.text("countdown"), "Reward in 6");
        float fill = n.w.find("progress")->get_component<UiImage>()->fill_amount;
        EXPECT_NEAR(fill, 0.41f, 0.02f);
        if (!watched) {
            // Unlike the interstitial, a rewarded video can be closed while its countdown runs;
            // the price is the reward.
            ASSERT_TRUE(n.press("close"));
        }
        // Six more seconds make 10.1, past the end of the video, which then closes without a
        // press.
        n.seconds(watched ? 6 : 0.1);
        EXPECT_EQ(n.heard.has("reward rewarded"), watched);
        EXPECT_TRUE(n.heard.has("closed rewarded"));
        EXPECT_FALSE(n.ads.full_screen_on());
    }
}

TEST(HouseAdProvider, TheDiagnosticsScreenShowsTheNetworksSettings) {
    AdsSettings s;
    s.fill_rate = 0.5f;
    Network n(s);
    n.ads.start(n.w, true);
    n.ads.request(n.w, AdKind::rewarded);
    n.ads.show_test_suite(n.w);
    // The test sets the fill rate alone; the load time and failure rate shown are the defaults of
    // AdsSettings.
    EXPECT_EQ(n.text("diag_rates"), "Load 1.5 s   Fill 50%   Failure 0%");
    // No frame has run since the request, so it is open but cannot have loaded.
    EXPECT_EQ(n.text("diag_ads"), "1 requests open, 0 loaded");
    n.seconds(0.1);
    ASSERT_TRUE(n.press("close"));
    n.seconds(0.1);
    EXPECT_EQ(n.w.find("diag_rates"), nullptr);
}

// The whole game: a rider out of fuel watches the house video from the revive panel.
struct Race {
    // Declared before the world and so destroyed after it; the destructor clears the world's
    // pointer before either goes.
    HouseAdProvider ads;
    World w;
    explicit Race(AdsSettings s) : ads(std::move(s)) {
        w.statics<AdServices>().provider = &ads;
        w.events().set_enabled(true);
        w.input().set_screen_size({1280, 720});
        w.store().set_int("privacyPolicyAccepted", 1);
        // Starting from no chances, a revive can come from nowhere but the video's reward.
        w.store().set_int("Revive_chance", 0);
        handle_intro_and_play::ist_time(w) = false;  // no intro
        SceneCatalog::register_scenes(w, shipped_levels());
        EXPECT_TRUE(w.load_scene_now("Level_1"));
        seconds(2);
        handle_canvas_while_playing* c = handle_canvas_while_playing::instance(w);
        EXPECT_NE(c, nullptr);
        // ASSERT_NE cannot be used in a constructor, so the null case is reported above and
        // skipped here.
        if (c) c->show_retrive_pallet("Out Of Fuel");
        seconds(0.1);
    }
    ~Race() { w.statics<AdServices>().provider = nullptr; }
    void seconds(double s) {
        for (long i = 0, n = long(s * 60 + 0.5); i < n; ++i) w.step(kFrame);
    }
    bool press(const char* name) { return InputScript::press(w, name); }
    const handle_canvas_while_playing::race_record& record() {
        return handle_canvas_while_playing::record(w);
    }
};

TEST(HouseAdProvider, InTheGameAWatchedVideoRevivesAndASkippedOneGivesTheNotice) {
    AdsSettings s;
    {
        Race r(s);
        ASSERT_TRUE(r.press("video_button"));
        // 612 frames, just past the ten-second video. The ad had the two seconds of riding in the
        // constructor to load, against a default of 1.5.
        r.seconds(10.2);
        EXPECT_EQ(r.record().revives, 1);
        EXPECT_EQ(r.w.store().get_int("Revive_chance", -1), 0);  // earned, then spent
        EXPECT_EQ(r.record().outcome, "racing");
        EXPECT_EQ(adsManager::counts(r.w).shown[size_t(AdKind::rewarded)], 1);
    }
    {
        Race r(s);
        ASSERT_TRUE(r.press("video_button"));
        r.seconds(2);
        ASSERT_TRUE(r.press("close"));
        r.seconds(0.1);
        EXPECT_NE(r.w.events().lines().find("\"On Rewarded Video Skipped\""), std::string::npos);
        EXPECT_EQ(r.record().revives, 0);
        // Skipping does not end the race at once; five seconds later it has failed.
        r.seconds(5);
        EXPECT_EQ(r.record().outcome, "failed");
    }
    // The last run has no ad to show: the press itself still succeeds, the race fails, and the
    // shown count stays zero for all kinds.
    s.fill_rate = 0;
    {
        Race r(s);
        ASSERT_TRUE(r.press("video_button"));
        r.seconds(5.1);
        EXPECT_EQ(r.record().outcome, "failed");
        EXPECT_EQ(adsManager::counts(r.w).shown, (std::array<int, kAdKinds>{}));
    }
}

}  // namespace
}  // namespace skv
