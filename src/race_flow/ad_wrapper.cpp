/*
 * Stands between the game and the AdProvider: it requests ads, remembers their ids in one slot or
 * more per kind, and shows them. An id of 0 means an empty slot. Each update() passes this object
 * to the provider's poll(), and the provider's answers arrive through the ad_ methods, which show
 * banners, free slots, set retry times or pay the reward. One instance is kept for the run; its
 * settings and counters lie in statics shared through the World.
 */
#include "race_flow/ad_wrapper.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/ad_policy.hpp"
#include "race_flow/race_controller.hpp"

namespace skv {

namespace {

void set_active(GameObject* o, bool on) {
    if (o) o->set_active(on);
}

}  // namespace

OpTable adsManager::ops() const {
    static constexpr OpEntry table[] = {
        op<&adsManager::ShowBannerAd>(ops::ShowBannerAd),
        op<&adsManager::ShowBannerAdBottom>(ops::ShowBannerAdBottom),
        op<&adsManager::HideBannerAd>(ops::HideBannerAd),
        op<&adsManager::ShowRectBannerAd>(ops::ShowRectBannerAd),
        op<&adsManager::HideRectBannerAd>(ops::HideRectBannerAd),
        op<&adsManager::ShowInterstitialAd>(ops::ShowInterstitialAd),
        op<&adsManager::ShowRewardedVideoAd>(ops::ShowRewardedVideoAd),
        op<&adsManager::LogEvent>(ops::LogEvent),
        op<&adsManager::ShowMediationTestSuite>(ops::ShowMediationTestSuite),
    };
    return table;
}

adsManager::Statics& adsManager::statics(World& w) {
    return w.statics<Statics>();
}

adsManager* adsManager::Instance(World& w) {
    return statics(w)._instance.get();
}

std::vector<adsManager::BoleanValue>& adsManager::_BoleanValues(World& w) {
    // The boolean list belongs to LoadingPopupsManager, so a change made through this reference is
    // seen there too.
    return LoadingPopupsManager::boolean_settings(w);
}

std::vector<adsManager::FloatValue>& adsManager::FloatValues(World& w) {
    return statics(w).FloatValues;
}

std::vector<adsManager::StringValue>& adsManager::StringValues(World& w) {
    return statics(w).StringValues;
}

AdProvider* adsManager::provider() const {
    return world().statics<AdServices>().provider;
}

void adsManager::awake() {
    World& w = world();
    Statics& s = statics(w);
    adsManager* kept = s._instance.get();
    // A duplicate leaves before it touches the settings or starts the provider. Its kept_ is not
    // set here, and on_start() and update() both return early without it.
    if (kept && kept != this) {
        world().destroy(game_object());
        return;
    }
    s._instance = this;
    kept_ = true;
    w.dont_destroy_on_load(game_object());
    // The settings: the wrapper's own values, with the configured remote values over them.
    std::vector<BoleanValue>& b = _BoleanValues(w);
    // Replaces the whole shared list, so booleans put there earlier are dropped before the remote
    // values are merged in.
    b = booleans;
    s.FloatValues = floats;
    s.StringValues = strings;
    if (AdProvider* p = provider()) {
        const AdRemoteValues& r = p->remote_values();
        // Merges by name: a match is overwritten in place and an unknown name is appended. Own
        // values a=1 with remote a=2 and b=3 give a=2, b=3. A name that comes twice in the remote
        // list ends with its later value.
        auto fill = [](auto& list, const auto& remote, auto make) {
            for (const auto& v : remote) {
                bool found = false;
                for (auto& e : list)
                    if (e.Name == v.name) {
                        e.value = v.value;
                        e.defaultValue = v.default_value;
                        found = true;
                    }
                if (!found) list.push_back(make(v));
            }
        };
        fill(b, r.booleans, [](const auto& v) {
            return BoleanValue{v.name, v.value, v.default_value};
        });
        fill(s.FloatValues, r.floats, [](const auto& v) {
            return FloatValue{v.name, v.value, v.default_value};
        });
        fill(s.StringValues, r.strings, [](const auto& v) {
            return StringValue{v.name, v.value, v.default_value};
        });
        // The provider learns here whether consent is already saved; if it comes later,
        // consent_given() starts it again with true.
        p->start(w, app_id, keys::read_int(w.store(), keys::privacyPolicyAccepted) == 1);
    }
    debug_line("started with app id " + app_id);
}

void adsManager::on_start() {
    if (!kept_) return;
    request_interstitials();
    rewarded_ = request(AdKind::rewarded);
    LogEvent("ads_started");
}

void adsManager::debug_line(const std::string& line) {
    if (debug) world().log().info("ads: " + line);
}

float adsManager::float_value(std::string_view name, float fallback) const {
    for (const FloatValue& f : statics(world()).FloatValues)
        if (f.Name == name) return f.value;
    return fallback;
}

AdId adsManager::request(AdKind kind) {
    World& w = world();
    // Counted before the provider is looked up, so requests made without an ad network are in the
    // total too.
    ++statics(w).requests[size_t(kind)];
    w.event("ad_request").text("kind", ad_kind_name(kind));
    AdProvider* p = provider();
    if (!p) {
        w.event("ad_failed").text("kind", ad_kind_name(kind)).text("reason", "no ad network");
        // 0 leaves the caller's slot empty, just as if nothing had been requested.
        return 0;
    }
    return p->request(w, kind);
}

void adsManager::shown(AdKind kind) {
    ++statics(world()).shown[size_t(kind)];
    world().event("ad_shown").text("kind", ad_kind_name(kind));
    // Interstitials and rewarded videos are left out because their show methods log events of
    // their own.
    if (kind == AdKind::banner_top || kind == AdKind::banner_bottom || kind == AdKind::rect)
        LogEvent(std::string(ad_kind_name(kind)) + "_shown");
}

void adsManager::set_area(std::string_view which, bool on) {
    AdsManager* policy = AdsManager::Instance(world());
    // The frames belong to the policy object, so without one there is nothing to switch.
    if (!policy) return;
    if (which == "bannerArea") set_active(policy->bannerArea.get(), on);
    if (which == "bannerBottomArea") set_active(policy->bannerBottomArea.get(), on);
    if (which == "rectArea") set_active(policy->rectArea.get(), on);
}

void adsManager::hide_banner_view() {
    // Hides the banner but does not destroy it: current_ and banner_loaded_ stand, so the next
    // banner() call still moves it to previous_ and it is destroyed in time.
    if (shown_banner_)
        if (AdProvider* p = provider()) p->hide(world(), shown_banner_);
    shown_banner_ = 0;
    banner_visible_ = false;
    set_active(myBannerView.get(), false);
}

void adsManager::banner(bool top) {
    World& w = world();
    AdProvider* p = provider();
    // Switching sides hides the old side's frame and banner at once.
    if (top_ != top) {
        set_area(top_ ? "bannerArea" : "bannerBottomArea", false);
        hide_banner_view();
    }
    // The shown banner stays until the new one has loaded; a request still loading is given
    // up for the new one.
    if (banner_loaded_) {
        // With banner 7 loaded, a new call makes 7 previous_ and requests 8; 7 is destroyed when 8
        // loads. If another call comes first, banner_loaded_ is false, so 8 is destroyed and 7
        // stays previous_ while 9 loads.
        if (previous_ && p) p->destroy(w, previous_);
        previous_ = current_;
    } else if (current_ && p) {
        p->destroy(w, current_);
    }
    top_ = top;
    banner_loaded_ = false;
    current_ = request(top ? AdKind::banner_top : AdKind::banner_bottom);
}

void adsManager::ShowBannerAd() {
    banner(true);
}

void adsManager::ShowBannerAdBottom() {
    banner(false);
}

void adsManager::HideBannerAd() {
    hide_banner_view();
}

void adsManager::ShowRectBannerAd() {
    World& w = world();
    AdProvider* p = provider();
    // Each call starts afresh: the old rectangle is destroyed whether loaded or not, and a pending
    // retry is dropped because this request takes its place.
    if (rect_ && p) p->destroy(w, rect_);
    rect_loaded_ = false;
    rect_visible_ = false;
    rect_wanted_ = true;
    retry_rect_ = -1;
    rect_ = request(AdKind::rect);
}

void adsManager::HideRectBannerAd() {
    // Clearing this also stops update() from retrying a failed rectangle. The ad itself stays in
    // rect_ until the next ShowRectBannerAd() destroys it.
    rect_wanted_ = false;
    if (rect_ && rect_visible_)
        if (AdProvider* p = provider()) p->hide(world(), rect_);
    rect_visible_ = false;
}

void adsManager::request_interstitials() {
    // Only empty slots are filled, so this can be called after any close or failure without
    // disturbing ads that are loading or loaded.
    for (AdId& id : interstitials_)
        if (!id) id = request(AdKind::interstitial);
}

bool adsManager::interstitial_ready() const {
    AdProvider* p = provider();
    for (AdId id : interstitials_)
        if (id && p && p->loaded(id)) return true;
    return false;
}

bool adsManager::rewarded_ready() const {
    AdProvider* p = provider();
    return rewarded_ && p && p->loaded(rewarded_);
}

void adsManager::ShowInterstitialAd() {
    World& w = world();
    AdProvider* p = provider();
    // Shows the first loaded ad and stops, so one call opens at most one. The slot keeps its id
    // while the ad is open; ad_closed() frees and refills it.
    for (AdId& id : interstitials_)
        if (id && p && p->loaded(id)) {
            p->show(w, id);
            interstitial_shown_ = id;
            shown(AdKind::interstitial);
            break;
        }
    LogEvent("interstitial_showed");
}

void adsManager::ShowRewardedVideoAd() {
    World& w = world();
    // A video still open blocks a second one, since one set of reward fields serves the whole
    // showing. rewarded_ready() is true only with a provider, so provider() is not null further
    // down.
    if (rewarded_shown_ || !rewarded_ready()) {
        debug_line("no rewarded video loaded");
        return;
    }
    LogEvent("rewarded_showed");
    rewarded_shown_ = rewarded_;
    rewarded_earned_ = false;
    // The reward belongs to the race whose revive offer asked for it.
    reward_race_ = handle_canvas_while_playing::instance(w);
    // Remembered apart from the handle, which reads null both when there was no race and when the
    // race has since gone. ad_reward() treats the two differently.
    reward_for_race_ = reward_race_.get() != nullptr;
    provider()->show(w, rewarded_shown_);
    shown(AdKind::rewarded);
}

void adsManager::ShowMediationTestSuite() {
    if (AdProvider* p = provider()) p->show_test_suite(world());
}

void adsManager::consent_given() {
    if (AdProvider* p = provider()) p->start(world(), app_id, true);
}

void adsManager::LogEvent(std::string_view name) {
    World& w = world();
    // The event is recorded in the world even without a provider; only the forwarding needs one.
    w.event("analytics").text("name", name);
    if (AdProvider* p = provider()) p->log_event(w, name);
}

void adsManager::update() {
    if (!kept_) return;
    World& w = world();
    AdProvider* p = provider();
    if (!p) return;
    p->poll(w, *this);
    // The race controller hides the banner by hiding its view.
    if (banner_visible_ && !(myBannerView && myBannerView->active_self())) hide_banner_view();
    const double now = w.clock().real_time_since_startup();
    // A negative time means no retry is pending. It is cleared before the request because
    // ad_failed() sets a new interstitial time only when none is pending.
    if (retry_interstitial_ >= 0 && now >= retry_interstitial_) {
        retry_interstitial_ = -1;
        request_interstitials();
    }
    if (retry_rewarded_ >= 0 && now >= retry_rewarded_) {
        retry_rewarded_ = -1;
        if (!rewarded_) rewarded_ = request(AdKind::rewarded);
    }
    if (retry_rect_ >= 0 && now >= retry_rect_) {
        retry_rect_ = -1;
        if (rect_wanted_ && !rect_) rect_ = request(AdKind::rect);
    }
}

void adsManager::ad_loaded(AdId id, AdKind kind) {
    World& w = world();
    AdProvider* p = provider();
    w.event("ad_loaded").text("kind", ad_kind_name(kind));
    // Only the latest request may take the screen; a banner that loads after being replaced no
    // longer matches current_ and is ignored.
    if (id == current_ && (kind == AdKind::banner_top || kind == AdKind::banner_bottom)) {
        // The old banner goes just before the new one is shown, which ends the overlap that
        // banner() arranged.
        if (previous_) p->destroy(w, previous_);
        previous_ = 0;
        banner_loaded_ = true;
        // The side not in use goes dark first: for a top banner the bottom frame is switched off,
        // then the top one on.
        set_area(top_ ? "bannerBottomArea" : "bannerArea", false);
        set_area(top_ ? "bannerArea" : "bannerBottomArea", true);
        p->show(w, id);
        shown_banner_ = id;
        banner_visible_ = true;
        set_active(myBannerView.get(), true);
        shown(kind);
    } else if (id == rect_ && kind == AdKind::rect) {
        rect_loaded_ = true;
        // A rectangle that loads after it was given up stays hidden.
        if (rect_wanted_) {
            p->show(w, id);
            rect_visible_ = true;
            set_area("rectArea", true);
            shown(kind);
        }
    }
}

void adsManager::ad_failed(AdId id, AdKind kind, std::string_view reason) {
    World& w = world();
    w.event("ad_failed").text("kind", ad_kind_name(kind)).text("reason", reason);
    debug_line(std::string(ad_kind_name(kind)) + " failed: " + std::string(reason));
    if (AdProvider* p = provider()) p->destroy(w, id);  // a failed request is done with
    const double now = w.clock().real_time_since_startup();
    switch (kind) {
        case AdKind::interstitial:
            for (AdId& slot : interstitials_)
                if (slot == id) slot = 0;
            // The first failure sets the time and later ones share it, since the retry fills every
            // empty slot. With a setting of 30, failures at 10 s and 12 s are both retried at 40
            // s.
            if (retry_interstitial_ < 0)
                retry_interstitial_ =
                    now + float_value("interstitial_retry_seconds", kDefaultRetrySeconds);
            break;
        case AdKind::rewarded:
            // A failure of an id no longer held here neither empties the slot nor sets a retry.
            if (rewarded_ == id) {
                rewarded_ = 0;
                retry_rewarded_ = now + float_value("rewarded_retry_seconds", kDefaultRetrySeconds);
            }
            break;
        case AdKind::rect:
            if (rect_ == id) {
                rect_ = 0;
                retry_rect_ = now + float_value("rect_retry_seconds", kDefaultRetrySeconds);
            }
            break;
        case AdKind::banner_top:
        case AdKind::banner_bottom:
            // Banners get no timed retry; the next banner() call asks again. A previous_ banner is
            // left alone and stays until a later one loads.
            if (current_ == id) {
                current_ = 0;
                banner_loaded_ = false;
            }
            break;
    }
}

void adsManager::ad_opened(AdId, AdKind kind) {
    LogEvent(std::string(ad_kind_name(kind)) + "_opened");
}

void adsManager::ad_clicked(AdId, AdKind kind) {
    LogEvent(std::string(ad_kind_name(kind)) + "_clicked");
}

void adsManager::ad_reward(AdId id, AdKind kind) {
    World& w = world();
    // Pays at most once per showing, and only for the video now open. ad_closed() clears
    // rewarded_shown_, so the reward has to be reported before the close.
    if (kind != AdKind::rewarded || id != rewarded_shown_ || rewarded_earned_) return;
    rewarded_earned_ = true;
    handle_canvas_while_playing* race = reward_race_.get();
    // A reward that arrives after its race has ended is not paid.
    if (reward_for_race_ && (!race || !race->revive_offer_open())) {
        w.event("ad_reward").text("kind", ad_kind_name(kind)).flag("granted", false);
        w.log().warning("rewarded video finished after its race ended; no token");
        return;
    }
    // Reached with the race's revive offer still open, or when no race existed at the showing. In
    // the second case the token is just saved for later, as there is no race to revive.
    w.store().add_int(keys::Revive_chance, 1);
    // The token is flushed to the store before the race is told to go on.
    w.store().flush();
    w.event("ad_reward").text("kind", ad_kind_name(kind)).flag("granted", true);
    if (race) race->alive_Again();
}

void adsManager::ad_closed(AdId id, AdKind kind) {
    World& w = world();
    w.event("ad_closed").text("kind", ad_kind_name(kind));
    AdProvider* p = provider();
    if (kind == AdKind::interstitial) {
        if (id == interstitial_shown_) interstitial_shown_ = 0;
        // The closed ad is destroyed and its slot emptied first, because request_interstitials()
        // passes over slots that still hold an id.
        for (AdId& slot : interstitials_)
            if (slot == id) {
                p->destroy(w, id);
                slot = 0;
            }
        request_interstitials();
    } else if (kind == AdKind::rewarded && id == rewarded_shown_) {
        // Closing without a reward counts as skipped, so this test must come before
        // rewarded_earned_ is reset.
        if (!rewarded_earned_) w.device().notice(kSkipped);
        rewarded_shown_ = 0;
        rewarded_earned_ = false;
        reward_race_.reset();
        reward_for_race_ = false;
        p->destroy(w, id);
        // The next video is requested at once, but only if the slot still holds the closed one, so
        // a newer request is not overwritten.
        if (rewarded_ == id) rewarded_ = request(AdKind::rewarded);
    }
}

}  // namespace skv
