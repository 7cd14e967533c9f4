/*
 * Decides when ads may appear and passes each decision to the adsManager wrapper, which does the
 * actual requesting. One instance is kept for the run, and awake() and Instance() both settle
 * which one through the shared Statics. The first time the menu is open, menu_opened() either
 * starts the banner wait or puts up the privacy notice, which acceptance_routine() later takes
 * down. The banner, rectangle and interstitial show methods check allowed() first, so they request
 * nothing until the accepted flag is in the saved store.
 */
#include "race_flow/ad_policy.hpp"

#include "common/audio_source.hpp"
#include "common/headless_device.hpp"
#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/ad_wrapper.hpp"
#include "race_flow/menu_opener.hpp"

namespace skv {

namespace {

// When the handle yields no object nothing happens, so an area left unset is simply skipped.
void set_active(const Handle<GameObject>& h, bool on) {
    if (GameObject* o = h.get()) o->set_active(on);
}

adsManager* wrapper(World& w) {
    return adsManager::Instance(w);
}

}  // namespace

OpTable AdsManager::ops() const {
    static constexpr OpEntry table[] = {
        op<&AdsManager::showBanner>(ops::showBanner),
        op<&AdsManager::hideBanner>(ops::hideBanner),
        op<&AdsManager::showRectBanner>(ops::showRectBanner),
        op<&AdsManager::hideRectAd>(ops::hideRectAd),
        op<&AdsManager::ShowInterstitail>(ops::ShowInterstitail),
        op<&AdsManager::LevelPause>(ops::LevelPause),
        op<&AdsManager::LevelComplete>(ops::LevelComplete),
        op<&AdsManager::LevelFailed>(ops::LevelFailed),
        op<&AdsManager::LevelQuit>(ops::LevelQuit),
        op<&AdsManager::ShowRewardedVideoADS>(ops::ShowRewardedVideoADS),
        op<&AdsManager::giveReward>(ops::giveReward),
        op<&AdsManager::viewPrivacyPolicy>(ops::viewPrivacyPolicy),
        op<&AdsManager::acceptPrivacyPolicy>(ops::acceptPrivacyPolicy),
    };
    return table;
}

AdsManager* AdsManager::Instance(World& w) {
    Statics& s = w.statics<Statics>();
    // This can run before any awake(): the first policy found is stored and kept across scene
    // loads, and its own awake() then finds itself in _instance and changes nothing. The result is
    // null when the scenes hold no policy.
    if (!s._instance) {
        if (AdsManager* first = w.find_component<AdsManager>()) {
            s._instance = first;
            w.dont_destroy_on_load(first->game_object());
        }
    }
    return s._instance.get();
}

void AdsManager::awake() {
    Statics& s = world().statics<Statics>();
    AdsManager* kept = s._instance.get();
    // Three cases: none is kept yet, so this one is; this one was already kept through Instance(),
    // so nothing is left to do; another one is kept, so this duplicate's whole object is
    // destroyed.
    if (!kept) {
        s._instance = this;
        world().dont_destroy_on_load(game_object());
    } else if (kept != this) {
        world().destroy(game_object());
    }
}

void AdsManager::on_start() {
    // Only the kept policy starts routines, so a duplicate cannot log game_started a second time.
    if (world().statics<Statics>()._instance.get() != this) return;
    start_routine(event_routine());
    // If the menu is already open its first opening is handled now; otherwise update() watches for
    // it.
    if (MenuOpener::current(world())) menu_opened();
}

void AdsManager::update() {
    // A run that began outside the menu meets the notice when the menu first opens.
    if (!menu_seen_ && MenuOpener::current(world()) &&
        world().statics<Statics>()._instance.get() == this)
        menu_opened();
}

void AdsManager::menu_opened() {
    // Set on both paths, because update() tests it each time: left false, the notice event and the
    // pause would repeat for as long as the menu is open.
    menu_seen_ = true;
    if (isPrivacyPolicyAccepted()) {
        set_main_menu(true);
        start_routine(banner_routine());
    } else {
        set_active(privacyPanel, true);
        world().statics<AudioListenerState>().paused = true;
        set_main_menu(false);
        world().event("privacy_notice");
    }
}

bool AdsManager::isPrivacyPolicyAccepted() const {
    // Only a stored 1 counts as accepted; a missing key reads as 0, so a new player gets the
    // notice.
    return keys::read_int(world().store(), keys::privacyPolicyAccepted) == 1;
}

bool AdsManager::allowed() const {
    return isPrivacyPolicyAccepted();
}

void AdsManager::set_main_menu(bool on) {
    if (MenuOpener* m = MenuOpener::current(world()))
        if (GameObject* bg = m->start_bg.get()) bg->set_active(on);
}

void AdsManager::showBanner(int isTop) {
    if (!allowed()) return;
    if (adsManager* a = wrapper(world())) {
        // Non-zero asks for the top banner and 0 for the bottom one: the level moments pass 1, the
        // menu and the acceptance pass 0.
        if (isTop)
            a->ShowBannerAd();
        else
            a->ShowBannerAdBottom();
    }
}

void AdsManager::hideBanner() {
    if (!allowed()) return;
    if (adsManager* a = wrapper(world())) a->ShowBannerAdBottom();
}

void AdsManager::showRectBanner() {
    if (!allowed()) return;
    if (adsManager* a = wrapper(world())) a->ShowRectBannerAd();
}

void AdsManager::hideRectAd() {
    // Hiding does not ask allowed(), so the rectangle and its frame go away whatever the saved
    // flag says.
    if (adsManager* a = wrapper(world())) a->HideRectBannerAd();
    set_active(rectArea, false);
}

void AdsManager::ShowInterstitail() {
    if (!allowed()) return;
    // Both values are copied into the routine now and compared after the wait. Asked for at turn
    // 3, an interstitial cancelled in the meantime finds interstitial_turn_ at 4 and ends without
    // showing.
    start_routine(interstitial_routine(interstitial_turn_, world().scene_loads()));
}

Routine AdsManager::interstitial_routine(int turn, int scene_loads) {
    co_await wait_real_seconds(kInterstitialDelay);
    // A resume or a new scene in the meantime: the moment it was meant for has gone.
    if (turn != interstitial_turn_ || world().scene_loads() != scene_loads) co_return;
    if (adsManager* a = wrapper(world())) a->ShowInterstitialAd();
}

void AdsManager::hide_bottom_then_top() {
    if (adsManager* a = wrapper(world())) a->HideBannerAd();
    set_active(bannerBottomArea, false);
}

void AdsManager::LevelPause() {
    // This only starts the delay; the banner and rectangle requests below do not wait for it.
    ShowInterstitail();
    hide_bottom_then_top();
    showBanner(1);
    showRectBanner();
    if (adsManager* a = wrapper(world())) a->LogEvent("game_paused");
}

void AdsManager::LevelComplete() {
    hide_bottom_then_top();
    ShowInterstitail();
    showBanner(1);
    showRectBanner();
    if (adsManager* a = wrapper(world())) a->LogEvent("level_completed");
}

void AdsManager::LevelFailed() {
    hide_bottom_then_top();
    ShowInterstitail();
    showBanner(1);
    showRectBanner();
    if (adsManager* a = wrapper(world())) a->LogEvent("level_failed");
}

void AdsManager::LevelQuit() {
    hide_bottom_then_top();
    showBanner(1);
    showRectBanner();
}

void AdsManager::ShowRewardedVideoADS() {
    if (adsManager* a = wrapper(world())) a->ShowRewardedVideoAd();
}

void AdsManager::viewPrivacyPolicy() {
    World& w = world();
    std::string url = privacy_policy_url;
    // A setting of this name replaces the built-in address, and with several the last one wins.
    // The check below comes after the choice, so it covers both sources; a rejected address is
    // logged and not opened.
    for (const adsManager::StringValue& v : adsManager::StringValues(w))
        if (v.Name == "privacy_policy_url") url = v.value;
    if (!HeadlessDevice::web_address(url)) {
        w.log().warning("privacy policy address '" + url + "' is not an http: or https: address");
        return;
    }
    w.device().open_url(url);
}

void AdsManager::acceptPrivacyPolicy() {
    start_routine(acceptance_routine());
    // Ends the sound pause that menu_opened() set together with the notice.
    world().statics<AudioListenerState>().paused = false;
}

Routine AdsManager::acceptance_routine() {
    World& w = world();
    // This must come before showBanner(), which reads the flag through allowed() and would return
    // without a request while it is still 0.
    w.store().set_int(keys::privacyPolicyAccepted, 1);
    w.event("privacy_accepted");
    // The wrapper's awake() started the provider with the flag as it stood then, so the provider
    // is started again with consent.
    if (adsManager* a = wrapper(w)) a->consent_given();
    showBanner(0);
    set_active(privacyPanel, false);
    set_main_menu(true);
    co_await wait_real_seconds(kAcceptanceWait);
}

Routine AdsManager::banner_routine() {
    co_await wait_real_seconds(kBannerDelay);
    showBanner(0);
}

Routine AdsManager::event_routine() {
    co_await wait_real_seconds(kEventDelay);
    if (adsManager* a = wrapper(world())) a->LogEvent("game_started");
}

}  // namespace skv
