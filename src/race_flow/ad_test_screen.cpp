/*
 * Connects the test buttons straight to the kept adsManager, bypassing AdsManager, so neither its
 * acceptance check nor its interstitial delay applies here. The wrapper is looked up at each
 * press, and without one the ad buttons do nothing.
 */
#include "race_flow/ad_test_screen.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "race_flow/ad_wrapper.hpp"

namespace skv {

OpTable ads_test::ops() const {
    static constexpr OpEntry table[] = {
        op<&ads_test::bannerShow>(ops::bannerShow),
        op<&ads_test::bannerhide>(ops::bannerhide),
        op<&ads_test::interstitialshow>(ops::interstitialshow),
        op<&ads_test::rewardedVideo>(ops::rewardedVideo),
        op<&ads_test::ShowMediationTestSuite>(ops::ShowMediationTestSuite),
        op<&ads_test::Remoteconfigurationbtn>(ops::Remoteconfigurationbtn),
    };
    return table;
}

void ads_test::bannerShow() {
    if (adsManager* a = adsManager::Instance(world())) a->ShowBannerAd();
}

void ads_test::bannerhide() {
    if (adsManager* a = adsManager::Instance(world())) a->HideBannerAd();
}

void ads_test::interstitialshow() {
    if (adsManager* a = adsManager::Instance(world())) a->ShowInterstitialAd();
}

void ads_test::rewardedVideo() {
    if (adsManager* a = adsManager::Instance(world())) a->ShowRewardedVideoAd();
}

void ads_test::ShowMediationTestSuite() {
    if (adsManager* a = adsManager::Instance(world())) a->ShowMediationTestSuite();
}

void ads_test::Remoteconfigurationbtn() {
    const std::vector<adsManager::BoleanValue>& b = adsManager::_BoleanValues(world());
    // Only the first entry counts, so the order of the list matters. The wrapper's awake() puts
    // its own values first and overwrites matches in place. With the setting on, each press flips
    // the object.
    if (b.empty() || !b.front().value) return;
    if (GameObject* o = remoteobje.get()) o->set_active(!o->active_self());
}

}  // namespace skv
