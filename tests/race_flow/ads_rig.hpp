#pragma once
// The ad policy and the ad wrapper built in code over a test ad network, in a menu scene and
// in the race scenes of the race flow rig.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ad_provider.hpp"
#include "race_flow/ad_policy.hpp"
#include "race_flow/ad_wrapper.hpp"
#include "race_flow/menu_opener.hpp"
#include "race_flow_rig.hpp"

namespace skv::test {

// An ad network whose requests load (or fail) `delay` real seconds later, and whose
// full-screen ads stay until the test ends them.
class FakeAdProvider : public AdProvider {
  public:
    // One request's life: pending until `ready_at`, then settled once, with `loaded` telling how
    // it went. A destroyed ad is only flagged and keeps its place, because an id is a position in
    // the vector.
    struct Ad {
        AdId id = 0;
        AdKind kind = AdKind::banner_top;
        double ready_at = 0;
        bool settled = false, loaded = false, visible = false, destroyed = false;
    };
    std::vector<Ad> ads;
    double delay = 0;
    bool fill = true;
    bool started = false, consent = false;
    std::vector<std::string> logged;
    int test_suites = 0;
    std::vector<AdKind> opened;  // full-screen ads shown, in order

    std::string app_id;
    void start(World&, std::string_view id, bool c) override {
        started = true;
        app_id = id;
        consent = c;
    }
    AdId request(World& w, AdKind kind) override {
        Ad a;
        // Index plus one: the first request gets 1, and 0 matches no ad in find().
        a.id = AdId(ads.size() + 1);
        a.kind = kind;
        a.ready_at = w.clock().real_time_since_startup() + delay;
        ads.push_back(a);
        return a.id;
    }
    bool loaded(AdId id) const override {
        const Ad* a = find(id);
        return a && a->loaded && !a->destroyed;
    }
    void show(World&, AdId id) override {
        Ad* a = find(id);
        // An ad that is unknown, pending, failed, already viewed or destroyed is ignored without a
        // callback.
        if (!a || !a->loaded || a->destroyed) return;
        a->visible = true;
        if (a->kind == AdKind::interstitial || a->kind == AdKind::rewarded) {
            opened.push_back(a->kind);
            // Queued and not called directly, so the listener hears of the opening at the next
            // poll, after show() has returned.
            due.push_back({id, a->kind, 'o'});
        }
    }
    void hide(World&, AdId id) override {
        if (Ad* a = find(id)) a->visible = false;
    }
    void destroy(World&, AdId id) override {
        if (Ad* a = find(id)) {
            a->destroyed = true;
            a->visible = false;
        }
    }
    void poll(World& w, AdListener& l) override {
        const double now = w.clock().real_time_since_startup();
        for (Ad& a : ads)
            if (!a.settled && !a.destroyed && now >= a.ready_at) {
                // Keeps the result to a single report; end() clears `loaded` later, so that flag
                // alone could not tell a pending ad from a used one.
                a.settled = true;
                // `fill` is read when the request settles, so a test may change it while a request
                // is pending.
                a.loaded = fill;
                due.push_back({a.id, a.kind, fill ? 'l' : 'f'});
            }
        std::vector<Due> now_due;
        // Deliver from a local list: a listener may call show() and so add to `due`, which would
        // invalidate a loop over it. What it adds waits for the next poll.
        now_due.swap(due);
        for (const Due& d : now_due) {
            if (d.what == 'l') l.ad_loaded(d.id, d.kind);
            if (d.what == 'f') l.ad_failed(d.id, d.kind, "no fill");
            if (d.what == 'o') l.ad_opened(d.id, d.kind);
            if (d.what == 'r') l.ad_reward(d.id, d.kind);
            if (d.what == 'c') l.ad_closed(d.id, d.kind);
        }
    }
    void log_event(World&, std::string_view name) override { logged.emplace_back(name); }
    const AdRemoteValues& remote_values() const override { return remote; }
    void show_test_suite(World&) override { ++test_suites; }

    AdRemoteValues remote;

    // The full-screen ad of a kind on the screen: ended by the viewer, with or without the
    // reward (a second reward callback, as a network may send, when `twice`).
    bool end(AdKind kind, bool rewarded, bool twice = false) {
        for (Ad& a : ads)
            if (a.kind == kind && a.visible && !a.destroyed) {
                // Queue order is delivery order, so rewards come before the close: `rewarded` with
                // `twice` sends r, r, c.
                if (rewarded) due.push_back({a.id, kind, 'r'});
                if (twice) due.push_back({a.id, kind, 'r'});
                due.push_back({a.id, kind, 'c'});
                a.visible = false;
                // A full-screen ad is good for one view: from here loaded() is false and show()
                // ignores the id, so another view needs a new request.
                a.loaded = false;
                return true;
            }
        return false;
    }
    int visible(AdKind kind) const {
        int n = 0;
        for (const Ad& a : ads) n += a.kind == kind && a.visible && !a.destroyed;
        return n;
    }
    int requests(AdKind kind) const {
        // Failed and destroyed ads count too, so this tells how often the network was asked.
        int n = 0;
        for (const Ad& a : ads) n += a.kind == kind;
        return n;
    }
    int count_opened(AdKind kind) const {
        int n = 0;
        for (AdKind k : opened) n += k == kind;
        return n;
    }
    bool logged_event(std::string_view name) const {
        for (const std::string& s : logged)
            if (s == name) return true;
        return false;
    }

  private:
    struct Due {
        AdId id;
        AdKind kind;
        char what;
    };
    std::vector<Due> due;
    Ad* find(AdId id) {
        // Id 1 is index 0; 0 or an id past the last request gives null. Don't keep the pointer
        // across a request(), whose push_back may move the records.
        return id > 0 && size_t(id) <= ads.size() ? &ads[size_t(id) - 1] : nullptr;
    }
    const Ad* find(AdId id) const {
        return id > 0 && size_t(id) <= ads.size() ? &ads[size_t(id) - 1] : nullptr;
    }
};

// The run's wrapper and policy, built unless the run keeps them already.
inline void build_ads_objects(World& w) {
    // Two classes whose names differ only in case: adsManager is the wrapper and AdsManager the
    // policy. Each has its own check, so one can be kept while the other is built.
    if (!adsManager::Instance(w)) {
        GameObject& o = w.create_object("adsManager");
        auto& a = o.add_component<adsManager>();
        a.myBannerView = &child(w, o, "myBannerView", false);
        a.floats.push_back({"rect_retry_seconds", 3, 3});
    }
    if (!w.statics<AdsManager::Statics>()._instance) {
        GameObject& o = w.create_object("AdsManager");
        auto& p = o.add_component<AdsManager>();
        p.bannerArea = &child(w, o, "bannerArea", false);
        p.bannerBottomArea = &child(w, o, "bannerBottomArea", false);
        p.rectArea = &child(w, o, "rectArea", false);
        p.privacyPanel = &child(w, o, "privacyPanel", false);
    }
}

// The menu scene's opener as the ad policy meets it: registered at creation, the main menu
// shown when it starts (a first visit).
struct MenuOpenerStandIn : MenuOpener {
    void awake() override { register_opener(); }
    void on_start() override {
        if (start_bg) start_bg->set_active(true);
    }
};

inline void build_menu_with_ads(World& w) {
    GameObject& bg = w.create_object("start_bg");
    bg.set_active(false);
    GameObject& m = w.create_object("menu_initializer");
    m.add_component<MenuOpenerStandIn>().start_bg = &bg;
    build_ads_objects(w);
}

struct AdsRig {
    // Declared before the world so that it is destroyed after it: members go in reverse order, and
    // the world holds this provider's address.
    FakeAdProvider ads;
    World w;
    // accepted: the privacy notice was accepted in an earlier run; fill: requests find ads.
    explicit AdsRig(bool accepted = true, int tokens = 0, const char* first = "menu",
                    bool fill = true) {
        ads.fill = fill;
        // The provider and the saved values must be in place before the first scene loads, since
        // that load builds the ad objects.
        w.statics<AdServices>().provider = &ads;
        w.store().set_int("privacyPolicyAccepted", accepted ? 1 : 0);
        w.store().set_int("Revive_chance", tokens);
        w.scenes().add("bef_menu", [](World&) {});
        w.scenes().add("menu", [](World& world) { build_menu_with_ads(world); });
        w.scenes().add("garage", [](World&) {});
        w.scenes().add("Level_3", [](World& world) {
            build_ads_objects(world);
            build_race(world);
        });
        w.scenes().add("Level_4", [](World& world) {
            build_ads_objects(world);
            build_race(world);
        });
        EXPECT_TRUE(w.load_scene_now(first));
        step();
    }
    // This body runs before the members are destroyed, so the provider is already unset while the
    // world is torn down.
    ~AdsRig() { w.statics<AdServices>().provider = nullptr; }
    // Into a race from the menu; the start panel shows the controls.
    void race() {
        w.load_scene("Level_3");
        // load_scene() only asks for the change; without these frames play_mode would not exist
        // yet and the lookup below would be null.
        step(2);
        w.find_any("play_mode")->set_active(true);
    }
    void step(int n = 1) { run_frames(w, n); }
    // Sixty frames a second, rounded to the nearest frame: 0.25 gives int(15.5) = 15.
    void seconds(double s) { run_frames(w, int(s * 60 + 0.5)); }
    // Dereferenced without a check, so call it only while a scene with the controller is loaded.
    handle_canvas_while_playing& controller() { return *handle_canvas_while_playing::instance(w); }
    AdsManager& policy() { return *AdsManager::Instance(w); }
    adsManager& wrapper() { return *adsManager::Instance(w); }
    bool shown(std::string_view name) const {
        GameObject* o = w.find_any(name);
        return o && o->active_in_hierarchy();
    }
    bool banner_on_top() { return wrapper().banner_top(); }
};

}  // namespace skv::test
