/*
 * Drives the ad wrapper over a fake ad network and checks the screen, the saved revive tokens, the
 * log and the number of requests. The network settles requests and hands over its queued callbacks
 * only when polled, so a load, a reward or a close takes effect in the frames run after it, not in
 * the call that caused it. The revive tests share a rig that already has the offer open in a race;
 * the others use the plain rig or wire a world by hand.
 */
#include "race_flow/ad_wrapper.hpp"

#include <gtest/gtest.h>

#include "ads_rig.hpp"
#include "common/memory_store.hpp"
#include "common/ui_image.hpp"
#include "race_flow/ad_test_adapter.hpp"
#include "race_flow/ad_test_screen.hpp"

namespace skv::test {
namespace {

// Remembers the revive tokens saved at each flush.
class FlushProbe : public MemoryStore {
  public:
    std::vector<int> tokens_at_flush;
    void flush() override {
        tokens_at_flush.push_back(get_int("Revive_chance", 0));
        MemoryStore::flush();
    }
};

// Starts in a race with the revive offer open. The probe replaces the world's store only after the
// base has loaded the menu, so the accepted notice and the tokens are written again here; what the
// base saved stays behind in the old store.
struct ReviveRig : AdsRig {
    FlushProbe store;
    explicit ReviveRig(int tokens) : AdsRig(true, 0) {
        store.set_int("privacyPolicyAccepted", 1);
        store.set_int("Revive_chance", tokens);
        w.set_store(&store);
        w.events().set_enabled(true);
        race();
        controller().show_retrive_pallet("Out Of Fuel");
        step();
    }
    // Members are destroyed before the base, so the base's world would be left pointing at a dead
    // store; it is detached first.
    ~ReviveRig() { w.set_store(nullptr); }
    int saved_tokens() { return store.get_int("Revive_chance", 0); }
    int revives() { return handle_canvas_while_playing::record(w).revives; }
    int rider_revived() { return w.find_any("bike")->get_component<retrive_probe>()->calls; }
};

TEST(adsManager, ARewardedVideoWatchedToTheEndRevivesWithOneTokenMoreFlushedFirst) {
    for (bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "the network reports the reward twice" : "one reward");
        ReviveRig r(2);
        r.controller().WatchVideo();
        ASSERT_EQ(r.ads.count_opened(AdKind::rewarded), 1);
        EXPECT_TRUE(r.ads.logged_event("rewarded_showed"));
        EXPECT_FALSE(r.shown("videoNotAvailableText"));
        // The countdown holds while the video plays.
        r.seconds(8);
        EXPECT_TRUE(r.controller().revive_offer_open());
        // The reward callbacks are queued ahead of the close and delivered in one poll. From 2
        // tokens the first reward saves 3 and flushes, and the revive takes one, leaving 2; paying
        // twice would show as another flush or a third token left over.
        r.ads.end(AdKind::rewarded, true, twice);
        r.step();
        EXPECT_EQ(r.store.tokens_at_flush, std::vector<int>{3});
        EXPECT_EQ(r.saved_tokens(), 2);  // one earned, one spent on the revive
        EXPECT_EQ(r.revives(), 1);
        EXPECT_EQ(r.rider_revived(), 1);
        EXPECT_FALSE(r.shown("Revive_pallet"));
        // The next video is asked for when this one closes.
        EXPECT_EQ(r.ads.requests(AdKind::rewarded), 2);
        EXPECT_EQ(r.w.events().lines().find("On Rewarded Video Skipped"), std::string::npos);
    }
}

TEST(adsManager, ASecondRewardCallbackOutsideARacePaysOnce) {
    AdsRig r(true, 0);  // the menu: no race asked for the video
    r.seconds(1);
    ASSERT_TRUE(r.wrapper().rewarded_ready());
    r.wrapper().ShowRewardedVideoAd();
    r.seconds(2);
    r.ads.end(AdKind::rewarded, true, true);
    r.step();
    // The rig saved 0 at the start, so paying both callbacks would give 2, and the fallback of -1
    // would reveal a missing key.
    EXPECT_EQ(r.w.store().get_int("Revive_chance", -1), 1);
}

TEST(adsManager, TheVideoHoldsTheReviveCountdownInRealTimeAtAnyTimeScale) {
    for (float scale : {0.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        ReviveRig r(0);
        r.w.clock().set_time_scale(scale);
        r.controller().WatchVideo();
        r.seconds(8);
        EXPECT_TRUE(r.controller().revive_offer_open());
        EXPECT_GT(r.w.find_any("Revive_bar")->get_component<UiImage>()->fill_amount, 0.95f);
        r.ads.end(AdKind::rewarded, false);
        r.step();
        // The countdown goes on from where it stood: five real seconds in all.
        r.seconds(4.5);
        EXPECT_TRUE(r.controller().revive_offer_open());
        r.seconds(0.7);
        EXPECT_TRUE(r.shown("failed"));
    }
}

TEST(adsManager, ARewardedVideoClosedEarlyGivesTheNoticeAndNothing) {
    ReviveRig r(0);
    r.controller().WatchVideo();
    r.seconds(3);
    // Ended without the reward, the ad queues only its close: no token is saved and nothing is
    // flushed, yet the close still brings the next request.
    r.ads.end(AdKind::rewarded, false);
    r.step();
    EXPECT_NE(r.w.events().lines().find("On Rewarded Video Skipped"), std::string::npos);
    EXPECT_TRUE(r.store.tokens_at_flush.empty());
    EXPECT_EQ(r.saved_tokens(), 0);
    EXPECT_EQ(r.revives(), 0);
    // The countdown goes on from where it stood and fails the race.
    EXPECT_TRUE(r.controller().revive_offer_open());
    r.seconds(5.2);
    EXPECT_TRUE(r.shown("failed"));
    EXPECT_EQ(r.ads.requests(AdKind::rewarded), 2);
}

TEST(adsManager, ARewardAfterItsRaceHasEndedIsNotPaid) {
    ReviveRig r(0);
    r.controller().WatchVideo();
    r.controller().move_to_menu();  // the race ends under the video
    // These frames carry out the move to the menu while the video stays on screen, so the reward
    // queued next finds its race already over.
    r.step(2);
    r.ads.end(AdKind::rewarded, true);
    r.step();
    EXPECT_EQ(r.saved_tokens(), 0);
    EXPECT_TRUE(r.store.tokens_at_flush.empty());
    EXPECT_TRUE(r.w.log().contains("after its race ended"));
}

TEST(adsManager, NoVideoLoadedLeavesTheCountdownRunningUnderTheNotice) {
    ReviveRig r(0);
    r.ads.fill = false;
    // Use up the loaded video, so that the next request finds none.
    r.controller().WatchVideo();
    r.ads.end(AdKind::rewarded, false);
    // Two frames are needed: the first delivers the close, which brings a new request, and the
    // next poll reports that request as not filled.
    r.step(2);
    r.controller().show_retrive_pallet("Out Of Fuel");  // still the open offer
    r.controller().WatchVideo();
    EXPECT_EQ(r.ads.count_opened(AdKind::rewarded), 1);
    EXPECT_TRUE(r.shown("videoNotAvailableText"));
    r.seconds(5.2);
    EXPECT_TRUE(r.shown("failed"));
}

TEST(adsManager, BannersSwitchSidesAtOnceAndReplaceTheirSideWhenTheNewOneLoads) {
    AdsRig r;
    r.seconds(1.5);
    ASSERT_EQ(r.ads.visible(AdKind::banner_bottom), 1);
    // Requests now load one real second later. After 0.5 seconds the old banner must still stand;
    // after 1.1 the new one has loaded, and a count of 2 would mean the old one had stayed beside
    // it.
    r.ads.delay = 1;
    // Same side: the shown banner stays until the new one has loaded.
    r.wrapper().ShowBannerAdBottom();
    r.seconds(0.5);
    EXPECT_EQ(r.ads.visible(AdKind::banner_bottom), 1);
    EXPECT_TRUE(r.shown("bannerBottomArea"));
    r.seconds(0.6);
    EXPECT_EQ(r.ads.visible(AdKind::banner_bottom), 1);
    EXPECT_EQ(r.ads.requests(AdKind::banner_bottom), 2);
    // Other side: the old banner and its frame go at once.
    r.wrapper().ShowBannerAd();
    EXPECT_EQ(r.ads.visible(AdKind::banner_bottom), 0);
    EXPECT_FALSE(r.shown("bannerBottomArea"));
    EXPECT_FALSE(r.shown("myBannerView"));
    r.seconds(1.1);
    EXPECT_EQ(r.ads.visible(AdKind::banner_top), 1);
    EXPECT_TRUE(r.shown("bannerArea"));
    EXPECT_TRUE(r.shown("myBannerView"));
    // The race controller hides the view; the banner goes with it.
    r.w.find_any("myBannerView")->set_active(false);
    r.step();
    EXPECT_EQ(r.ads.visible(AdKind::banner_top), 0);
}

TEST(adsManager, ARectangleThatLoadsAfterItWasGivenUpStaysHidden) {
    AdsRig r;
    r.ads.delay = 1;
    r.wrapper().ShowRectBannerAd();
    r.step();
    // The request is still loading when the policy gives the rectangle up. Its load is reported
    // about a second later and must show neither the ad nor its area, while a fresh request
    // afterwards shows both.
    r.policy().hideRectAd();
    r.seconds(1.2);
    EXPECT_EQ(r.ads.visible(AdKind::rect), 0);
    EXPECT_FALSE(r.shown("rectArea"));
    r.wrapper().ShowRectBannerAd();
    r.seconds(1.2);
    EXPECT_EQ(r.ads.visible(AdKind::rect), 1);
    EXPECT_TRUE(r.shown("rectArea"));
}

TEST(adsManager, FailedRequestsAreRetriedAfterTheDelayOfTheirFloatSetting) {
    AdsRig r;
    r.ads.fill = false;
    r.wrapper().ShowRectBannerAd();
    r.step();
    EXPECT_EQ(r.ads.requests(AdKind::rect), 1);
    r.seconds(2.8);  // rect_retry_seconds is 3 in the rig
    EXPECT_EQ(r.ads.requests(AdKind::rect), 1);
    r.seconds(0.4);
    EXPECT_EQ(r.ads.requests(AdKind::rect), 2);
    // A shown interstitial is asked for again when it closes; a failed one after the
    // wrapper's default delay, as no float setting names one.
    r.wrapper().ShowInterstitialAd();
    r.ads.end(AdKind::interstitial, false);
    r.step();
    EXPECT_EQ(r.ads.requests(AdKind::interstitial), 3);
    r.seconds(adsManager::kDefaultRetrySeconds - 0.2f);
    EXPECT_EQ(r.ads.requests(AdKind::interstitial), 3);
    r.seconds(0.4);
    EXPECT_EQ(r.ads.requests(AdKind::interstitial), 4);
}

// With no ad ever loaded, a pause must still stop the clock, a resume restart it, the offer run
// out after its five seconds and a reset start a new race, so none of them may wait for an ad
// callback.
TEST(adsManager, NoFillKeepsEveryFlowMoving) {
    AdsRig r(true, 0, "menu", false);
    r.seconds(2);
    r.race();
    r.controller().Pause_resume();
    r.seconds(1);
    EXPECT_EQ(r.w.clock().time_scale(), 0);
    r.controller().Pause_resume();
    r.step();
    EXPECT_EQ(r.w.clock().time_scale(), 1);
    r.controller().show_retrive_pallet("Out Of Fuel");
    r.controller().WatchVideo();
    r.seconds(5.2);
    EXPECT_TRUE(r.shown("failed"));
    EXPECT_EQ(r.ads.count_opened(AdKind::rewarded) + r.ads.count_opened(AdKind::interstitial), 0);
    EXPECT_EQ(r.ads.visible(AdKind::banner_top) + r.ads.visible(AdKind::banner_bottom), 0);
    r.controller().reset();
    r.step(2);
    EXPECT_EQ(handle_canvas_while_playing::record(r.w).outcome, "racing");
}

TEST(adsManager, SettingsComeFromTheNetworkOverTheWrappersOwn) {
    FakeAdProvider ads;
    ads.remote.booleans = {{"popup_bike", false, true}, {"popup_level", true, false}};
    ads.remote.floats = {{"rect_retry_seconds", 7, 3}};
    World w;
    w.statics<AdServices>().provider = &ads;
    w.store().set_int("privacyPolicyAccepted", 1);
    GameObject& o = w.create_object("adsManager");
    auto& a = o.add_component<adsManager>();
    a.booleans = {{"popup_bike", true, true}};
    a.floats = {{"rect_retry_seconds", 3, 3}};
    run_frames(w, 1);
    // The network's list takes the place of the wrapper's single entry: popup_bike turns from true
    // to false and popup_level is added. The float setting likewise gives 7 instead of 3.
    const auto& b = adsManager::_BoleanValues(w);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].Name, "popup_bike");
    EXPECT_FALSE(b[0].value);
    EXPECT_TRUE(b[0].defaultValue);
    EXPECT_FALSE(b[1].defaultValue);
    // The result popups read the same list.
    EXPECT_EQ(&LoadingPopupsManager::boolean_settings(w), &b);
    EXPECT_EQ(a.float_value("rect_retry_seconds", 0), 7);
    EXPECT_TRUE(ads.started);
    EXPECT_EQ(ads.app_id, "skarvello-house");
    EXPECT_TRUE(ads.consent);
    EXPECT_EQ(ads.requests(AdKind::interstitial), 2);
    EXPECT_EQ(ads.requests(AdKind::rewarded), 1);
    // A second wrapper destroys itself.
    GameObject& copy = w.create_object("adsManager");
    copy.add_component<adsManager>();
    // The copy is gone after the next frame and its reference must not be used then; a handle can
    // still be asked whether the object exists.
    Handle<GameObject> kept_copy(&copy);
    run_frames(w, 1);
    EXPECT_FALSE(kept_copy);  // destroyed itself
    EXPECT_EQ(adsManager::Instance(w), &a);
    w.statics<AdServices>().provider = nullptr;
}

TEST(adsManager, TheTestScreenCallsTheWrapperDirectly) {
    AdsRig r;
    GameObject& screen = r.w.create_object("test screen");
    auto& init = screen.add_component<adInitialize>();
    auto& t = screen.add_component<ads_test>();
    GameObject& remote = child(r.w, screen, "remoteobje", false);
    t.remoteobje = &remote;
    r.w.clock().set_time_scale(0);
    r.step();
    EXPECT_EQ(r.w.clock().time_scale(), 1);
    t.bannerShow();
    r.step();
    EXPECT_EQ(r.ads.visible(AdKind::banner_top), 1);
    t.bannerhide();
    EXPECT_EQ(r.ads.visible(AdKind::banner_top), 0);
    t.interstitialshow();
    EXPECT_EQ(r.ads.count_opened(AdKind::interstitial), 1);
    t.rewardedVideo();
    EXPECT_EQ(r.ads.count_opened(AdKind::rewarded), 1);
    t.ShowMediationTestSuite();
    EXPECT_EQ(r.ads.test_suites, 1);
    // The remote switch acts only while the first boolean setting's value is on.
    adsManager::_BoleanValues(r.w) = {{"first", false, true}};
    // A value of false beside a default of true leaves the object off, so the value decides and
    // the default plays no part.
    t.Remoteconfigurationbtn();
    EXPECT_FALSE(remote.active_self());
    adsManager::_BoleanValues(r.w)[0].value = true;
    t.Remoteconfigurationbtn();
    EXPECT_TRUE(remote.active_self());
    init.showAdmobInterstitial();
    r.ads.end(AdKind::interstitial, false);
    r.seconds(0.6);
    EXPECT_EQ(r.ads.count_opened(AdKind::interstitial), 2);
    init.hideAdmobBanner();
    r.step();
    EXPECT_EQ(r.ads.visible(AdKind::banner_bottom), 1);
}

}  // namespace
}  // namespace skv::test
