/*
 * Creates the objects behind the ads: a wrapper with its banner view, a policy on its own canvas,
 * and a separate test screen. The wrapper is assembled in code, while the policy and the test
 * screen come from named layouts whose objects are then wired into the components. A layout that
 * cannot be loaded is logged and its part left out, so the scene is still built.
 */
#include "scenes/ads_builder.hpp"

#include <memory>
#include <string>

#include "common/world.hpp"
#include "formats/ui_screens.hpp"
#include "race_flow/ad_policy.hpp"
#include "race_flow/ad_test_adapter.hpp"
#include "race_flow/ad_test_screen.hpp"
#include "race_flow/ad_wrapper.hpp"
#include "scenes/ui_builder.hpp"

namespace skv {

namespace {

// Returns null after logging the error, so callers must check the result before building from it.
std::shared_ptr<const UiLayout> layout(World& w, std::string_view name) {
    std::string error;
    std::shared_ptr<const UiLayout> l = w.statics<UiScreens>().get(name, error);
    if (!l) w.log().error(error + "; the scene runs without it");
    return l;
}

void build_wrapper(World& world) {
    GameObject& o = world.create_object("adsManager");
    GameObject& view = world.create_object("myBannerView", &o);
    // The banner view starts hidden.
    view.set_active(false);
    auto& a = o.add_component<adsManager>();
    a.myBannerView = &view;
    // The wrapper's own values; the ad network's configuration comes over them.
    for (const char* name : {"popup_bike", "popup_level", "popup_wheel", "popup_boost"})
        a.booleans.push_back({name, true, true});
    for (const char* name :
         {"interstitial_retry_seconds", "rewarded_retry_seconds", "rect_retry_seconds"})
        a.floats.push_back(
            {name, adsManager::kDefaultRetrySeconds, adsManager::kDefaultRetrySeconds});
}

void build_policy(World& world) {
    std::shared_ptr<const UiLayout> l = layout(world, "ads_policy");
    if (!l) return;
    UiTree ui = UiBuilder::build(world, *l);
    GameObject* root = ui.root();
    if (!root) return;
    auto& p = root->add_component<AdsManager>();
    p.bannerArea = ui.require("bannerArea");
    p.bannerBottomArea = ui.require("bannerBottomArea");
    p.rectArea = ui.require("rectArea");
    p.privacyPanel = ui.require("privacyPanel");
}

}  // namespace

void build_ads(World& world) {
    // The two class names differ only in the case of the first letter: adsManager is the wrapper,
    // AdsManager the policy. Each has its own check, so one can be built while the other is kept.
    if (!adsManager::Instance(world)) build_wrapper(world);
    if (!world.statics<AdsManager::Statics>()._instance) build_policy(world);
}

void build_ads_test(World& world) {
    std::shared_ptr<const UiLayout> l = layout(world, "ads_test");
    if (!l) return;
    UiTree ui = UiBuilder::build(world, *l);
    // A layout that yields no root leaves nothing to carry the components.
    GameObject* root = ui.root();
    if (!root) return;
    root->add_component<adInitialize>();
    auto& t = root->add_component<ads_test>();
    t.remoteobje = ui.require("remoteobje");
}

}  // namespace skv
