/*
 * Drives the house ad provider on simulated time and checks what it reports, what it puts on the
 * screen and how the game reacts. The first tests step a bare world, poll the provider by hand and
 * compare the listener's log with the settings. The next ones load a real level with the provider
 * installed in the world's AdServices, so stepping the world is enough to bring the ads on. The
 * last test draws chosen moments through a real window, in a wide and a tall shape, and counts
 * pixels of known colours. Times are given in seconds but run as whole frames of 1/60 s.
 */
#include "scenes/house_ad_provider.hpp"
#include "ride/time_reasons.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/window_app.hpp"
#include "common/ui_button.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "formats/input_script.hpp"
#include "platform_support/render_test_support.hpp"
#include "race_flow/ad_wrapper.hpp"
#include "race_flow/intro_switch.hpp"
#include "race_flow/race_controller.hpp"
#include "scenes/scene_catalog.hpp"

namespace skv {
namespace {

constexpr double kFrame = 1.0 / 60;

// Loads the levels on the first call and hands out the same list afterwards. A load error is
// recorded as a failure of whichever test calls first, since later calls no longer run the lambda.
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
    // Reports in order of arrival, each as an event and a kind, such as "loaded banner_bottom".
    // The ids are dropped, so two ads of one kind cannot be told apart here.
    std::vector<std::string> calls;
    void note(const char* what, AdKind k) {
        calls.push_back(std::string(what) + " " + std::string(ad_kind_name(k)));
    }
    void ad_loaded(AdId, AdKind k) override { note("loaded", k); }
    // The reason follows the kind, giving lines such as "failed banner_bottom no fill".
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
    // Turns seconds into the nearest whole number of frames: 1.9 gives 114, 0.1 gives 6. The added
    // 0.5 keeps a product just under a whole number from losing a frame. In each frame the world
    // steps first and the provider is polled after it, so reports reach the log only while this
    // runs.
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
    // The third case has full fill and full failure at once and expects the network error, so a
    // failure wins over an available ad.
    for (Case c : {Case{1, 0, "loaded banner_bottom"}, Case{0, 0, "failed banner_bottom no fill"},
                   Case{1, 1, "failed banner_bottom network error"}}) {
        SCOPED_TRACE(c.outcome);
        AdsSettings s;
        s.load_seconds = 2;
        s.fill_rate = c.fill;
        s.failure_rate = c.failure;
        Network n(s);
        AdId id = n.ads.request(n.w, AdKind::banner_bottom);
        // 114 frames stay short of the 120 that make up the 2 s delay; the 12 that follow carry
        // the request past it.
        n.seconds(1.9);
        EXPECT_TRUE(n.heard.calls.empty());
        EXPECT_FALSE(n.ads.loaded(id));
        n.seconds(0.2);
        // Compares the whole log, so a second report for the same request would fail as well.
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
    // An anchor at 0 is the bottom edge of the screen; the top banner further down expects 1.
    EXPECT_EQ(b->get_component<UiRect>()->anchor_min.y, 0);
    ASSERT_TRUE(n.press("banner"));
    n.seconds(0.1);
    EXPECT_TRUE(n.heard.has("clicked banner_bottom"));
    // The bottom banner goes first because both are looked up under the same name. The pointer b
    // must then be fetched again, as it referred to the destroyed one.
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
    // No frame runs between hiding and this lookup, so the banner has to be gone as soon as hide
    // returns.
    EXPECT_EQ(n.w.find("banner"), nullptr);
}

TEST(HouseAdProvider, AnInterstitialIsModalAndClosesOnlyAfterThreeSecondsOfRealTime) {
    AdsSettings s;
    s.load_seconds = 0;
    Network n(s);
    // A button of the game's screen beneath the ad.
    GameObject& beneath = n.w.create_object("resume_button");
    beneath.add_component<UiButton>();
    AdId id = n.ads.request(n.w, AdKind::interstitial);
    n.seconds(0.1);
    // With the game's clock held, the countdown below can only advance if it runs on real time.
    n.w.clock().scale().hold(time_hold::pause);  // the game stands still behind it
    n.ads.show(n.w, id);
    n.seconds(0.1);
    EXPECT_TRUE(n.heard.has("opened interstitial"));
    // The remaining time is rounded up: after 0.1 s there are 2.9 s left, shown as 3. After 2.6 s,
    // 0.4 s are left, shown as 1.
    EXPECT_EQ(n.text("countdown"), "Close in 3");
    EXPECT_FALSE(n.press("close"));  // not interactable yet
    // The same button can be pressed again once the ad has closed, so it is the ad on top that
    // blocks it here.
    EXPECT_FALSE(n.press("resume_button"));
    n.seconds(2.5);
    EXPECT_EQ(n.text("countdown"), "Close in 1");
    // Brings the total to 3.1 s, just past the wait.
    n.seconds(0.5);
    ASSERT_TRUE(n.press("close"));
    n.seconds(0.1);
    EXPECT_TRUE(n.heard.has("closed interstitial"));
    EXPECT_FALSE(n.heard.has("reward interstitial"));
    EXPECT_TRUE(n.press("resume_button"));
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
        EXPECT_EQ(n.text("countdown"), "Reward in 6");
        float fill = n.w.find("progress")->get_component<UiImage>()->fill_amount;
        // 4.1 s of the 10 s video have run, which is 0.41 of the bar. The tolerance of 0.02 is
        // worth 0.2 s, or 12 frames.
        EXPECT_NEAR(fill, 0.41f, 0.02f);
        if (!watched) {
            ASSERT_TRUE(n.press("close"));
        }
        // The watched run reaches 10.1 s and must close without a press. The other needs only a
        // few frames for its close to be reported.
        n.seconds(watched ? 6 : 0.1);
        EXPECT_EQ(n.heard.has("reward rewarded"), watched);
        EXPECT_TRUE(n.heard.has("closed rewarded"));
        EXPECT_FALSE(n.ads.full_screen_on());
    }
}

// Counts the back presses the game hears.
struct BackCounter : Component {
    int heard = 0;
    // Adds one for each update in which the press is visible, so a press the ad has taken leaves
    // the count alone.
    void update() override { heard += world().input().back_pressed(); }
};

TEST(HouseAdProvider, TheBackKeyUnderAFullScreenAdIsItsCloseButtonAndNeverReachesTheGame) {
    for (AdKind kind : {AdKind::interstitial, AdKind::rewarded}) {
        SCOPED_TRACE(std::string(ad_kind_name(kind)));
        AdsSettings s;
        s.load_seconds = 0;
        Network n(s);
        BackCounter& game = n.w.create_object("game").add_component<BackCounter>();
        n.w.finish_setup();
        AdId id = n.ads.request(n.w, kind);
        n.seconds(0.1);
        n.ads.show(n.w, id);
        // One second is inside the interstitial's 3 s wait and well before the end of the 10 s
        // video, so the same key press must have a different effect on each.
        n.seconds(1);
        n.w.input().press_back();
        n.seconds(0.1);
        // An interstitial cannot be closed yet; a video closed early gives no reward.
        EXPECT_EQ(n.ads.full_screen_on(), kind == AdKind::interstitial);
        EXPECT_EQ(n.heard.has("closed " + std::string(ad_kind_name(kind))),
                  kind == AdKind::rewarded);
        if (kind == AdKind::interstitial) {
            // 3.6 s have now passed since the ad was shown, so the key is accepted.
            n.seconds(2.5);
            n.w.input().press_back();
            n.seconds(0.1);
            EXPECT_TRUE(n.heard.has("closed interstitial"));
        }
        EXPECT_FALSE(n.ads.full_screen_on());
        EXPECT_FALSE(n.heard.has("reward rewarded"));
        // Covers the refused press too: the ad keeps the key from the game even when it does not
        // close.
        EXPECT_EQ(game.heard, 0);
        // With the ad gone the key is the game's again.
        n.w.input().press_back();
        n.seconds(0.1);
        EXPECT_EQ(game.heard, 1);
    }
}

TEST(HouseAdProvider, TheDiagnosticsScreenShowsTheNetworksSettings) {
    AdsSettings s;
    s.fill_rate = 0.5f;
    Network n(s);
    n.ads.start(n.w, "skarvello-house", true);
    n.ads.request(n.w, AdKind::rewarded);
    n.ads.show_test_suite(n.w);
    // Only the fill rate was set, so the 1.5 s load time and the 0% failure are the defaults.
    EXPECT_EQ(n.text("diag_rates"), "Load 1.5 s   Fill 50%   Failure 0%");
    // The request is open but not loaded because no frame has run since it was made.
    EXPECT_EQ(n.text("diag_ads"), "1 requests open, 0 loaded");
    EXPECT_EQ(n.text("diag_consent"), "App skarvello-house: personalised ads allowed");
    n.seconds(0.1);
    ASSERT_TRUE(n.press("close"));
    n.seconds(0.1);
    EXPECT_EQ(n.w.find("diag_rates"), nullptr);
}

// The whole game: a rider out of fuel watches the house video from the revive panel.
struct Race {
    HouseAdProvider ads;
    World w;
    // Sets everything up before the level loads: the provider, the event log and the stored
    // values. Revive_chance starts at 0, so no revive is in hand before the video.
    explicit Race(AdsSettings s) : ads(std::move(s)) {
        w.statics<AdServices>().provider = &ads;
        w.events().set_enabled(true);
        w.input().set_screen_size({1280, 720});
        w.store().set_int("privacyPolicyAccepted", 1);
        w.store().set_int("Revive_chance", 0);
        handle_intro_and_play::ist_time(w) = false;  // no intro
        SceneCatalog::register_scenes(w, shipped_levels());
        EXPECT_TRUE(w.load_scene_now("Level_1"));
        // Longer than the default load time of 1.5 s, which leaves requests made at the start of
        // the level time to be answered.
        seconds(2);
        handle_canvas_while_playing* c = handle_canvas_while_playing::instance(w);
        EXPECT_NE(c, nullptr);
        // The check is guarded by hand because gtest's ASSERT macros return from the function and
        // cannot be used in a constructor.
        if (c) c->show_retrive_pallet("Out Of Fuel");
        seconds(0.1);
    }
    // Runs before the members are destroyed, so the world never holds a pointer to a provider that
    // is gone. The world itself goes before the provider, being declared after it.
    ~Race() { w.statics<AdServices>().provider = nullptr; }
    void seconds(double s) {
        // Unlike Network, this does not poll the provider; the game has to do so while the world
        // steps.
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
        // Just past the 10 s of the video, so the reward has arrived and been used.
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
        r.seconds(5);
        EXPECT_EQ(r.record().outcome, "failed");
    }
    // Race takes the settings by value, so this change affects only the run below.
    s.fill_rate = 0;
    {
        Race r(s);
        ASSERT_TRUE(r.press("video_button"));
        r.seconds(5.1);
        EXPECT_EQ(r.record().outcome, "failed");
        // The empty braces make an array of zeros: no ad of any kind was shown.
        EXPECT_EQ(adsManager::counts(r.w).shown, (std::array<int, kAdKinds>{}));
        // Failed requests are retried and let go: the open ones stay few.
        r.seconds(60);
        EXPECT_GT(adsManager::counts(r.w).requests[size_t(AdKind::interstitial)], 6);
        // With more than 6 interstitial requests made by now, at most 5 ads alive means failed
        // ones are released rather than piling up.
        EXPECT_LE(r.ads.ads_alive(), 5u);
    }
}

}  // namespace
}  // namespace skv

namespace skv {
namespace {

// The house ads as a player sees them, through the real window at both screen shapes.
class HouseAdPictures : public ::testing::TestWithParam<std::pair<int, int>> {
  protected:
    void SetUp() override {
        std::string why;
        // A skip in SetUp also keeps the test body from running, so a machine without a display
        // reports a skip and not a failure.
        if (!test::ensure_display(why)) GTEST_SKIP() << "no display: " << why;
    }
    // Draws the world as it stands and returns the picture.
    test::Picture shoot(World& w, const std::string& stem) {
        const auto [width, height] = GetParam();
        WindowConfig cfg;
        cfg.width = width;
        cfg.height = height;
        cfg.vsync = false;
        cfg.screenshot_frames = 2;
        // The size is part of the file name, which keeps the pictures of the two screen shapes
        // apart.
        cfg.screenshot_path =
            test::temp_png(stem + "-" + std::to_string(width) + "x" + std::to_string(height));
        WindowApp app;
        EXPECT_EQ(app.run(w, cfg), 0);
        test::Picture pic;
        EXPECT_TRUE(pic.load(cfg.screenshot_path)) << cfg.screenshot_path;
        // The picture is already in memory, so the file can go. Setting the variable to anything,
        // even an empty value, keeps it for viewing.
        if (!std::getenv("SKV_KEEP_PICTURES")) std::filesystem::remove(cfg.screenshot_path);
        return pic;
    }
};

// Reads p as the red, green and blue of one pixel: (40, 200, 80) passes, while (120, 200, 80) has
// too much red.
bool is_accept_green(const uint8_t* p) {
    return p[1] > 160 && p[0] < 100 && p[2] < 120;
}
// The upper limit on green shuts out plain yellow: (255, 200, 40) passes and (255, 240, 40) does
// not.
bool is_gold(const uint8_t* p) {
    return p[0] > 220 && p[1] > 170 && p[1] < 225 && p[2] < 80;
}

TEST_P(HouseAdPictures, TheNoticeTheBannersAndTheFullScreenAdsAreDrawn) {
    const auto [width, height] = GetParam();
    HouseAdProvider ads;
    World w;
    w.statics<AdServices>().provider = &ads;
    w.input().set_screen_size({float(width), float(height)});
    handle_intro_and_play::ist_time(w) = false;
    SceneCatalog::register_scenes(w, shipped_levels());
    ASSERT_TRUE(w.load_scene_now("menu"));
    auto seconds = [&w](double s) {
        for (long i = 0, n = long(s * 60 + 0.5); i < n; ++i) w.step(kFrame);
    };
    seconds(0.5);
    test::Picture notice = shoot(w, "ads-notice");
    // The region is given in fractions of the picture, so the same call covers both shapes; the
    // threshold is a number of pixels.
    EXPECT_GT(notice.count(0, 0, 1, 1, is_accept_green), 2000);  // the accept button
    ASSERT_TRUE(InputScript::press(w, "accept"));
    w.load_scene("Level_1");
    seconds(3);
    // Pausing brings up the interstitial that is drawn next. The second call, after the pictures
    // of the pause screen, resumes the game.
    handle_canvas_while_playing::instance(w)->Pause_resume();
    seconds(2);
    test::Picture interstitial = shoot(w, "ads-interstitial");
    EXPECT_GT(interstitial.count(0, 0, 1, 1, is_gold), 1500);  // the promotion's headline
    // Together with the 2 s before the picture this passes the 3 s wait, without which the close
    // button would refuse the press.
    seconds(1.5);
    ASSERT_TRUE(InputScript::press(w, "close"));
    seconds(0.5);
    test::Picture paused = shoot(w, "ads-paused");
    // The top banner's headline at the top edge, the rectangle's low on the screen.
    EXPECT_GT(paused.count(0, 0, 1, 0.14f, is_gold), 300);
    EXPECT_GT(paused.count(0, 0.7f, 1, 0.95f, is_gold), 100);
    handle_canvas_while_playing::instance(w)->Pause_resume();
    handle_canvas_while_playing::instance(w)->show_retrive_pallet("Out Of Fuel");
    seconds(0.2);
    ASSERT_TRUE(InputScript::press(w, "video_button"));
    // Stops partway through the 10 s video, so the picture is taken while it is still on the
    // screen.
    seconds(4);
    test::Picture video = shoot(w, "ads-rewarded");
    EXPECT_GT(video.count(0, 0, 1, 1, is_gold), 1500);
    w.statics<AdServices>().provider = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Sizes, HouseAdPictures,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}),
                         [](const auto& p) {
                             // Gives names such as "1280x720"; gtest accepts only letters, digits
                             // and underscores here, and the names must differ.
                             return std::to_string(p.param.first) + "x" +
                                    std::to_string(p.param.second);
                         });

}  // namespace
}  // namespace skv
