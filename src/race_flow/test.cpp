/*
 * Exposes ad operations and one object toggle by name. Each ad call fetches the shared adsManager
 * afresh and does nothing when there is none, so this component keeps no ad state of its own.
 */
#include "race_flow/test.hpp"

#include "common/world.hpp"
#include "race_flow/adsManager.hpp"

namespace skv {

OpTable test::ops() const {
    static constexpr OpEntry table[] = {
        op<&test::bannerShow>("bannerShow"),
        op<&test::bannerhide>("bannerhide"),
        op<&test::interstitialshow>("interstitialshow"),
        op<&test::rewardedVideo>("rewardedVideo"),
        op<&test::ShowMediationTestSuite>("ShowMediationTestSuite"),
        op<&test::Remoteconfigurationbtn>("Remoteconfigurationbtn"),
    };
    return table;
}

void test::bannerShow() {
    if (adsManager* a = adsManager::Instance(world())) a->ShowBannerAd();
}

void test::bannerhide() {
    if (adsManager* a = adsManager::Instance(world())) a->HideBannerAd();
}

void test::interstitialshow() {
    if (adsManager* a = adsManager::Instance(world())) a->ShowInterstitialAd();
}

void test::rewardedVideo() {
    if (adsManager* a = adsManager::Instance(world())) a->ShowRewardedVideoAd();
}

void test::ShowMediationTestSuite() {
    if (adsManager* a = adsManager::Instance(world())) a->ShowMediationTestSuite();
}

void test::Remoteconfigurationbtn() {
    const std::vector<adsManager::BoleanValue>& b = adsManager::_BoleanValues(world());
    // The emptiness check must come first, since front() on an empty vector is undefined. A false
    // first value leaves the object as it is.
    if (b.empty() || !b.front().value) return;
    // Each call flips the object's own active flag, so a second call undoes the first.
    if (GameObject* o = remoteobje.get()) o->set_active(!o->active_self());
}

}  // namespace skv
