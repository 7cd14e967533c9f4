/*
 * Forwards two buttons to the ad policy, looking it up at each press and doing nothing when there
 * is none. Calls therefore still pass the policy's own acceptance check.
 */
#include "race_flow/ad_test_adapter.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "race_flow/ad_policy.hpp"
#include "ride/time_reasons.hpp"

namespace skv {

OpTable adInitialize::ops() const {
    static constexpr OpEntry table[] = {
        op<&adInitialize::hideAdmobBanner>(ops::hideAdmobBanner),
        op<&adInitialize::showAdmobInterstitial>(ops::showAdmobInterstitial),
    };
    return table;
}

void adInitialize::awake() {
    world().clock().scale().set_rate(time_rate::racing);
    // Instance() also keeps the first policy it finds across scene loads, so the call matters
    // beyond this test.
    if (!AdsManager::Instance(world())) world().log().info("adInitialize: no ad policy in the run");
}

void adInitialize::hideAdmobBanner() {
    if (AdsManager* a = AdsManager::Instance(world())) a->hideBanner();
}

void adInitialize::showAdmobInterstitial() {
    if (AdsManager* a = AdsManager::Instance(world())) a->ShowInterstitail();
}

}  // namespace skv
