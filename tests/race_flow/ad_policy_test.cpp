/*
 * Checks which banners, rectangle ads and interstitials the ad policy asks for as play moves on,
 * how the privacy notice holds them back, and that one AdsManager serves the entire run. Each test
 * sets up an AdsRig, drives its race controller or the policy directly, and lets time pass. It
 * then compares what the rig's ad service recorded with the areas shown in the scene. Several ads
 * follow a wait, so the amount of time stepped before a check is part of what is tested.
 */
#include "race_flow/ad_policy.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "ads_rig.hpp"
#include "ride/time_reasons.hpp"

namespace skv::test {
namespace {

// What the player sees after each moment of play, and whether an interstitial follows half
// a second of real time later.
TEST(AdsManager, PlacementByMomentOfPlay) {
    using Act = std::function<void(AdsRig&)>;
    // One row of the table. The counts are taken between prepare and act, so ads and events caused
    // by getting into position are not charged to the moment itself.
    struct Case {
        const char* moment;
        Act prepare, act;
        bool top, rect, interstitial;
        const char* event;  // analytics event the moment sends, or ""
    };
    auto race = [](AdsRig& r) { r.race(); };
    // Waits out the interstitial that pausing brings and ends it, so that the resume and restart
    // rows start with none open.
    auto pause = [](AdsRig& r) {
        r.race();
        r.controller().Pause_resume();
        r.seconds(1);
        r.ads.end(AdKind::interstitial, false);
    };
    // The one second lets the interstitial of the finished level open before the counts are taken.
    // With a shorter wait it could open during the next row's action and be counted there.
    auto complete = [](AdsRig& r) {
        r.race();
        r.controller().level_complete();
        r.seconds(1);
    };
    const Case cases[] = {
        {"race start", [](AdsRig&) {}, race, false, false, false, ""},
        {"pause", race, [](AdsRig& r) { r.controller().Pause_resume(); }, true, true, true,
         "game_paused"},
        {"resume", pause, [](AdsRig& r) { r.controller().Pause_resume(); }, false, false, false,
         ""},
        {"failed race", race,
         [](AdsRig& r) {
             r.controller().show_retrive_pallet("Out Of Fuel");
             r.controller().alive_Again();  // no token: the race fails at once
         },
         true, true, true, "level_failed"},
        {"both objectives", race, [](AdsRig& r) { r.controller().level_complete(); }, true, true,
         true, "level_completed"},
        {"checkpoints only", race,
         [](AdsRig& r) { r.controller().level_complete_without_stars_obj(); }, true, true, true,
         "level_completed"},
        {"stars only", race,
         [](AdsRig& r) { r.controller().level_complete_without_checkpoint_obj(); }, true, true,
         true, "level_completed"},
        {"no objective", race, [](AdsRig& r) { r.controller().level_complete_without_both_obj(); },
         false, false, false, ""},
        {"restart", pause, [](AdsRig& r) { r.controller().reset(); }, false, false, false, ""},
        {"next level", complete, [](AdsRig& r) { r.controller().load_next_level(); }, false, false,
         false, ""},
        {"back to the menu", complete, [](AdsRig& r) { r.controller().move_to_menu(); }, false,
         false, false, ""},
        {"level quit", race, [](AdsRig& r) { r.policy().LevelQuit(); }, true, true, false, ""},
        {"level selection", [](AdsRig&) {},
         [](AdsRig& r) {
             // Despite its name, hideBanner does not clear the screen of banners: this row expects
             // the bottom banner visible and the top one gone.
             r.policy().hideBanner();
             r.policy().ShowInterstitail();
         },
         false, false, true, ""},
        {"menu settings closed", [](AdsRig&) {}, [](AdsRig& r) { r.policy().hideBanner(); }, false,
         false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        AdsRig r;
        r.seconds(1.5);  // the menu's banner is up
        c.prepare(r);
        r.step(2);
        // Totals run from the start of the rig, so the checks below work on the difference from
        // these two values.
        const int interstitials = r.ads.count_opened(AdKind::interstitial);
        const size_t events = r.ads.logged.size();
        c.act(r);
        // The two waits bracket the half second: at 0.45 s nothing new may have opened, at 0.55 s
        // the interstitial must have. Lengthening the first wait past 0.5 s would break the first
        // check.
        r.seconds(0.45);
        EXPECT_EQ(r.ads.count_opened(AdKind::interstitial), interstitials);
        r.seconds(0.1);
        EXPECT_EQ(r.ads.count_opened(AdKind::interstitial),
                  interstitials + (c.interstitial ? 1 : 0));
        EXPECT_EQ(r.banner_on_top(), c.top);
        // Exactly one of the two banners is visible in each row, and the scene area that makes
        // room for it has to agree with the ad service.
        EXPECT_EQ(r.ads.visible(AdKind::banner_top), c.top ? 1 : 0);
        EXPECT_EQ(r.ads.visible(AdKind::banner_bottom), c.top ? 0 : 1);
        EXPECT_EQ(r.shown("bannerArea"), c.top);
        EXPECT_EQ(r.shown("bannerBottomArea"), !c.top);
        EXPECT_EQ(r.ads.visible(AdKind::rect), c.rect ? 1 : 0);
        EXPECT_EQ(r.shown("rectArea"), c.rect);
        // Keeps only what the moment itself logged: with 4 events before it, the copy starts at
        // index 4.
        std::vector<std::string> sent(r.ads.logged.begin() + long(events), r.ads.logged.end());
        bool has_event = false;
        for (const char* e : {"game_paused", "level_failed", "level_completed"}) {
            bool found = std::find(sent.begin(), sent.end(), e) != sent.end();
            if (found) has_event = true;
            // Compares both ways, so an expected event that is absent fails, and so does one of
            // the other two names turning up.
            EXPECT_EQ(found, std::string_view(c.event) == e) << e;
        }
        // Catches a table entry that is none of the three names, which the loop alone would pass
        // if nothing was sent.
        EXPECT_EQ(has_event, *c.event != 0);
        // An interstitial is also counted as asked for when none was loaded.
        if (c.interstitial) {
            EXPECT_NE(std::find(sent.begin(), sent.end(), "interstitial_showed"), sent.end());
        }
    }
}

TEST(AdsManager, PausingAndResumingTwiceAsksForTwoInterstitials) {
    AdsRig r;
    r.race();
    for (int i = 1; i <= 2; ++i) {
        r.controller().Pause_resume();
        r.seconds(0.6);
        // The count covers both rounds, so the second pause must open one more even though the
        // first interstitial has already been shown and ended.
        EXPECT_EQ(r.ads.count_opened(AdKind::interstitial), i);
        r.ads.end(AdKind::interstitial, false);
        r.controller().Pause_resume();
        r.step(2);
        EXPECT_FALSE(r.banner_on_top());
        EXPECT_EQ(r.ads.visible(AdKind::banner_bottom), 1);
        EXPECT_EQ(r.ads.visible(AdKind::rect), 0);
        EXPECT_FALSE(r.shown("rectArea"));
    }
}

TEST(AdsManager, FirstRunShowsTheNoticeWithAudioPausedAndNoAdUntilAccepted) {
    AdsRig r(false);
    EXPECT_TRUE(r.shown("privacyPanel"));
    EXPECT_FALSE(r.shown("start_bg"));
    EXPECT_TRUE(r.w.statics<AudioListenerState>().paused);
    // Three seconds is well past the one-second wait of the menu's banner, so the zero requests
    // below come from the notice and not from checking too early.
    r.seconds(3);
    EXPECT_TRUE(r.ads.logged_event("game_started"));
    // A menu button that asks for the bottom banner asks for nothing yet.
    r.policy().hideBanner();
    r.seconds(1);
    EXPECT_EQ(r.ads.requests(AdKind::banner_bottom) + r.ads.requests(AdKind::banner_top), 0);
    EXPECT_EQ(r.ads.count_opened(AdKind::interstitial), 0);

    EXPECT_FALSE(r.ads.consent);
    // The saved flag, the consent and the audio change within this call and are checked before any
    // step. The panels and the banner are checked after one step.
    r.policy().acceptPrivacyPolicy();
    EXPECT_EQ(r.w.store().get_int("privacyPolicyAccepted", 0), 1);
    EXPECT_TRUE(r.ads.consent);
    EXPECT_FALSE(r.w.statics<AudioListenerState>().paused);
    r.step();
    EXPECT_FALSE(r.shown("privacyPanel"));
    EXPECT_TRUE(r.shown("start_bg"));
    EXPECT_EQ(r.ads.visible(AdKind::banner_bottom), 1);  // at once, no wait
    EXPECT_TRUE(r.shown("bannerBottomArea"));
}

TEST(AdsManager, LaterRunsStartWithTheBannerOneSecondAfterTheMenuOpens) {
    AdsRig r(true);
    EXPECT_FALSE(r.shown("privacyPanel"));
    EXPECT_TRUE(r.shown("start_bg"));
    EXPECT_FALSE(r.w.statics<AudioListenerState>().paused);
    // Brackets the one-second wait: no request at 0.9 s, a visible banner at 1.1 s.
    r.seconds(0.9);
    EXPECT_EQ(r.ads.requests(AdKind::banner_bottom), 0);
    r.seconds(0.2);
    EXPECT_EQ(r.ads.visible(AdKind::banner_bottom), 1);
    // The waits run in real time while the game stands still.
    AdsRig paused(true);
    // Holding the time scale stops game time, so a wait counted in game time would never end and
    // the banner would be absent.
    paused.w.clock().scale().hold(time_hold::pause);
    paused.seconds(1.1);
    EXPECT_EQ(paused.ads.visible(AdKind::banner_bottom), 1);
}

TEST(AdsManager, ARaceStartedBeforeTheNoticeAsksForNoAdsAndTheMenuShowsTheNoticeLater) {
    AdsRig r(false, 0, "Level_3");
    r.w.find_any("play_mode")->set_active(true);
    // With the notice accepted, a pause brings the top banner, the rectangle and an interstitial;
    // the second that follows covers the interstitial's delay too.
    r.controller().Pause_resume();
    r.seconds(1);
    EXPECT_FALSE(r.shown("privacyPanel"));
    EXPECT_EQ(r.ads.requests(AdKind::banner_top) + r.ads.requests(AdKind::banner_bottom) +
                  r.ads.requests(AdKind::rect),
              0);
    EXPECT_EQ(r.ads.count_opened(AdKind::interstitial), 0);
    r.controller().move_to_menu();
    r.step(2);
    EXPECT_EQ(r.w.scene_name(), "menu");
    EXPECT_TRUE(r.shown("privacyPanel"));
}

TEST(AdsManager, OnePolicyForTheRunAndTheNoticeOpensOnlyWebAddresses) {
    AdsRig r;
    AdsManager* first = &r.policy();
    r.race();
    GameObject& copy = r.w.create_object("AdsManager");
    copy.add_component<AdsManager>();
    // The handle turns empty once its object is destroyed, so it can still be tested after the
    // step, when the reference copy no longer refers to a live object.
    Handle<GameObject> kept_copy(&copy);
    r.step();
    EXPECT_FALSE(kept_copy);  // destroyed itself
    EXPECT_EQ(&r.policy(), first);
    // The address must stay the same across a scene load as well, which shows that the policy is
    // carried over and not built again.
    r.w.load_scene("menu");
    r.step();
    EXPECT_EQ(&r.policy(), first);

    r.w.events().set_enabled(true);
    r.policy().viewPrivacyPolicy();
    EXPECT_NE(r.w.events().lines().find("https://skarvello.example/privacy"), std::string::npos)
        << r.w.events().lines();
    // Without this the open_url line of the first call would still be there for the search below
    // to find.
    r.w.events().clear();
    // The added entry takes the place of the address opened before. Its file: scheme must lead to
    // a log line and no open_url event.
    adsManager::StringValues(r.w).push_back({"privacy_policy_url", "file:///etc/passwd", ""});
    r.policy().viewPrivacyPolicy();
    EXPECT_EQ(r.w.events().lines().find("open_url"), std::string::npos) << r.w.events().lines();
    EXPECT_TRUE(r.w.log().contains("is not an http: or https: address"));
}

}  // namespace
}  // namespace skv::test
