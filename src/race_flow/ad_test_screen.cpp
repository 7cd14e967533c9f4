#include "race_flow/ad_test_screen.hpp"

#include "common/world.hpp"
#include "race_flow/ad_wrapper.hpp"

namespace skv {

OpTable ads_test::ops() const {
    static constexpr OpEntry table[] = {
        op<&ads_test::bannerShow>("bannerShow"),
        op<&ads_test::bannerhide>("bannerhide"),
        op<&ads_test::interstitialshow>("interstitialshow"),
        op<&ads_test::rewardedVideo>("rewardedVideo"),
        op<&ads_test::ShowMediationTestSuite>("ShowMediationTestSuite"),
        op<&ads_test::Remoteconfigurationbtn>("Remoteconfigurationbtn"),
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
    if (b.empty() || !b.front().value) return;
    if (GameObject* o = remoteobje.get()) o->set_active(!o->active_self());
}

}  // namespace skv
