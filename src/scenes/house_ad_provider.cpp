/*
 * Simulates an ad network inside the game. An ad is requested, settled by a random draw in poll
 * once its load time has passed, shown, and finally destroyed by the caller. Events are queued in
 * due_ and reach the listener only from poll, so nothing is reported until poll runs again.
 * Full-screen ads also disable the game's other buttons and hold back input while open, and both
 * must be undone when they close or are destroyed.
 */
#include "scenes/house_ad_provider.hpp"

#include <cmath>
#include <memory>

#include "common/analytics_sink.hpp"
#include "common/ui_button.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "formats/ui_screens.hpp"
#include "scenes/house_ad_view.hpp"
#include "scenes/ui_builder.hpp"

namespace skv {

namespace {

// The game's own promotions, taken in turn.
struct Promo {
    const char* icon;
    const char* title;
    const char* text;
    Color color;
};
constexpr Promo kPromos[] = {
    {"BIKE",
     "THE HARLAY 900 IS IN THE SHOP",
     "Quicker lane changes and 10 health. Buy it with the cash you earn.",
     {0.90f, 0.35f, 0.10f, 1}},
    {"LEVEL",
     "A NEW TRACK IS WAITING",
     "Clear the checkpoints and the stars to unlock the next level.",
     {0.25f, 0.65f, 1.0f, 1}},
    {"WHEEL",
     "SPIN THE DAILY PRIZE WHEEL",
     "Cash, boosts and revive tokens, free once a day.",
     {1.0f, 0.78f, 0.15f, 1}},
};
// Derived from the table, so a new promotion joins the rotation without another change.
constexpr int kPromoCount = int(sizeof kPromos / sizeof kPromos[0]);

const char* layout_of(AdKind k) {
    switch (k) {
        case AdKind::banner_top:
        case AdKind::banner_bottom:
            return HouseAdProvider::kBannerLayout;
        case AdKind::rect:
            return HouseAdProvider::kRectLayout;
        case AdKind::interstitial:
            return HouseAdProvider::kInterstitialLayout;
        case AdKind::rewarded:
            return HouseAdProvider::kRewardedLayout;
    }
    return HouseAdProvider::kBannerLayout;
}

bool full_screen(AdKind k) {
    return k == AdKind::interstitial || k == AdKind::rewarded;
}

// A layout may leave out an element or its text component; the text is then dropped silently.
void set_text(const UiTree& ui, std::string_view name, std::string_view s) {
    if (GameObject* o = ui.object(name))
        if (auto* t = o->get_component<UiText>()) t->text = s;
}

// Shows whole seconds left, counting up from a partial second.
int seconds_left(double total, double elapsed) {
    // With 5 seconds in total and 4.2 elapsed, 0.8 is left and shows as 1. The tiny subtraction
    // absorbs rounding, so 3.0000000001 shows as 3 rather than 4.
    double left = total - elapsed;
    return left <= 0 ? 0 : int(std::ceil(left - 1e-9));
}

}  // namespace

// random_ is seeded from settings_, which works because settings_ is declared first in the class.
// The same seed repeats the same series of outcomes.
HouseAdProvider::HouseAdProvider(AdsSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {
    ads_.reserve(16);
    due_.reserve(16);
    delivering_.reserve(16);
}

void HouseAdProvider::start(World&, std::string_view app_id, bool consent) {
    app_id_ = app_id;
    consent_ = consent;
}

// The pointer refers into ads_ and goes stale once request adds an ad or destroy erases one.
HouseAdProvider::Ad* HouseAdProvider::find(AdId id) {
    for (Ad& a : ads_)
        if (a.id == id) return &a;
    return nullptr;
}

const HouseAdProvider::Ad* HouseAdProvider::find(AdId id) const {
    for (const Ad& a : ads_)
        if (a.id == id) return &a;
    return nullptr;
}

// Only records the ad; poll decides the outcome after load_seconds. Ids start at 1 and are not
// reused, while promotions cycle 0, 1, 2, 0.
AdId HouseAdProvider::request(World& world, AdKind kind) {
    Ad a;
    a.id = next_id_++;
    a.kind = kind;
    a.ready_at = world.clock().real_time_since_startup() + settings_.load_seconds;
    a.promo = next_promo_++ % kPromoCount;
    ads_.push_back(a);
    return a.id;
}

// False while a full-screen ad is open, and again after it closes, because close clears ok.
bool HouseAdProvider::loaded(AdId id) const {
    const Ad* a = find(id);
    return a && a->settled && a->ok && !a->open;
}

bool HouseAdProvider::full_screen_on() const {
    for (const Ad& a : ads_)
        if (a.open) return true;
    return false;
}

// Builds the view once and keeps it for later shows of the same ad. False means there is nothing
// to show.
bool HouseAdProvider::build_view(World& world, Ad& ad) {
    if (ad.view) return true;
    std::string error;
    std::shared_ptr<const UiLayout> layout =
        world.statics<UiScreens>().get(layout_of(ad.kind), error);
    if (!layout) {
        world.log().error(error + "; the ad is not drawn");
        return false;
    }
    UiTree ui = UiBuilder::build(world, *layout);
    GameObject* root = ui.root();
    if (!root) return false;
    // Ads outlive scene changes; the view is removed by destroy instead.
    world.dont_destroy_on_load(*root);
    ad.view = root;
    ad.control = &root->add_component<HouseAdView>();
    const Promo& p = kPromos[ad.promo];
    set_text(ui, "promo_icon_label", p.icon);
    set_text(ui, "promo_title", p.title);
    set_text(ui, "promo_text", p.text);
    if (GameObject* icon = ui.object("promo_icon"))
        if (auto* img = icon->get_component<UiImage>()) img->color = p.color;
    if (GameObject* c = ui.object("countdown")) ad.countdown = c->get_component<UiText>();
    // Remembers the resting place of the art, since animate sets its position anew around this
    // point.
    if (GameObject* art = ui.object("promo_art"))
        if (auto* r = art->get_component<UiRect>()) ad.art_position = r->anchored_position;
    // A top banner hangs from the top edge instead of standing on the bottom one.
    if (ad.kind == AdKind::banner_top)
        if (GameObject* b = ui.object("banner"))
            if (auto* r = b->get_component<UiRect>()) {
                // Anchors and pivot move to the top, and the offset changes sign with them: 20 up
                // from the bottom edge becomes 20 down from the top.
                r->anchor_min.y = r->anchor_max.y = 1;
                r->pivot.y = 1;
                r->anchored_position.y = -r->anchored_position.y;
                r->portrait.reset();
            }
    return true;
}

// Ignores an ad that is unknown, unsettled, failed, used up or already open. Banners and
// rectangles just become visible; the full-screen kinds also take over input and start their
// clock.
void HouseAdProvider::show(World& world, AdId id) {
    Ad* a = find(id);
    if (!a || !a->settled || !a->ok || a->open) return;
    if (!build_view(world, *a)) return;
    a->view->set_active(true);
    if (full_screen(a->kind)) {
        a->open = true;
        a->opened_at = world.clock().real_time_since_startup();
        // The seconds left are never negative, so -1 makes the first animate write the countdown.
        a->shown_seconds = -1;
        // Clears presses left from earlier, which poll would otherwise take as meant for this
        // showing.
        if (HouseAdView* v = a->control.get()) v->close_pressed = v->promo_pressed = false;
        capture_buttons(world, *a);
        world.input().hold_back(true);
        due_.push_back({a->id, a->kind, Call::opened, ""});
        // Runs once now so that the countdown and the close button are right before the next poll.
        animate(world, *a, a->opened_at);
    }
}

// Keeps the ad and its view, so a hidden banner can be shown again without a new request.
void HouseAdProvider::hide(World&, AdId id) {
    if (Ad* a = find(id))
        if (GameObject* v = a->view.get()) v->set_active(false);
}

void HouseAdProvider::destroy(World& world, AdId id) {
    for (size_t i = 0; i < ads_.size(); ++i)
        if (ads_[i].id == id) {
            // The list of captured buttons goes with the ad, so the buttons must be given back
            // before the erase.
            release_buttons(ads_[i]);
            if (GameObject* v = ads_[i].view.get()) world.destroy(*v);
            ads_.erase(ads_.begin() + long(i));
            // Asks again rather than passing false, because another full-screen ad may still be
            // open.
            world.input().hold_back(full_screen_on());
            return;
        }
}

void HouseAdProvider::capture_buttons(World& world, Ad& ad) {
    GameObject* view = ad.view.get();
    for (UiButton* b : world.all_of<UiButton>()) {
        // Buttons already disabled are left out of the list, so release_buttons does not enable
        // something the game had switched off itself.
        if (!b->interactable) continue;
        bool own = false;
        // Walks up the parents to see whether the button belongs to this ad; its own close and
        // promotion buttons must keep working.
        for (GameObject* o = &b->game_object(); o && !own; o = o->parent()) own = o == view;
        if (own) continue;
        b->interactable = false;
        ad.captured.emplace_back(b);
    }
}

void HouseAdProvider::release_buttons(Ad& ad) {
    for (const Handle<UiButton>& h : ad.captured)
        if (UiButton* b = h.get()) b->interactable = true;
    ad.captured.clear();
}

// Queues the reward ahead of the closing, so the listener learns of it first. The ad stays in
// ads_, unusable, until destroy is called.
void HouseAdProvider::close(Ad& ad, bool rewarded) {
    release_buttons(ad);
    if (rewarded) due_.push_back({ad.id, ad.kind, Call::reward, ""});
    due_.push_back({ad.id, ad.kind, Call::closed, ""});
    ad.open = false;
    ad.ok = false;  // a shown full-screen ad is used up
    if (GameObject* v = ad.view.get()) v->set_active(false);
}

void HouseAdProvider::animate(World&, Ad& ad, double now) {
    const double elapsed = now - ad.opened_at;
    GameObject* root = ad.view.get();
    if (!root) return;
    const bool rewarded = ad.kind == AdKind::rewarded;
    const double total =
        rewarded ? settings_.rewarded_seconds : settings_.interstitial_close_seconds;
    const int left = seconds_left(total, elapsed);
    // Text and button change only when the whole second changes, not on each poll.
    if (left != ad.shown_seconds) {
        ad.shown_seconds = left;
        if (UiText* t = ad.countdown.get()) {
            if (rewarded)
                t->text = left > 0 ? "Reward in " + std::to_string(left) : "Reward earned";
            else
                t->text = left > 0 ? "Close in " + std::to_string(left) : "";
        }
        // An interstitial's close button wakes when the count reaches 0.
        if (!rewarded)
            if (GameObject* c = root->find("card/close"))
                if (auto* b = c->get_component<UiButton>()) b->interactable = left == 0;
    }
    if (rewarded)
        if (GameObject* bar = root->find("card/progress_track/progress"))
            if (auto* img = bar->get_component<UiImage>())
                img->fill_amount = float(std::min(1.0, elapsed / total));
    if (GameObject* art = root->find("card/promo_art"))
        if (auto* r = art->get_component<UiRect>()) {
            // Computed from the stored rest position, so the sway cannot drift: at most 10 up or
            // down and 6 sideways, at different speeds.
            r->anchored_position.y = ad.art_position.y + float(std::sin(elapsed * 3.0) * 10.0);
            r->anchored_position.x = ad.art_position.x + float(std::sin(elapsed * 1.7) * 6.0);
        }
}

// Settles due loads, collects clicks, runs the open ads, and only then calls the listener. No
// listener call happens inside the loop over ads_, because a new request there would grow the
// vector being walked.
void HouseAdProvider::poll(World& world, AdListener& listener) {
    const double now = world.clock().real_time_since_startup();
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (Ad& a : ads_) {
        if (!a.settled && now >= a.ready_at) {
            a.settled = true;
            // Both numbers are drawn whatever the outcome, so each ad uses up two draws. With a
            // failure rate of 0.1 and a fill rate of 0.8, draws of 0.5 and 0.9 pass the first test
            // and end as no fill.
            const double fails = unit(random_), fills = unit(random_);
            if (fails < settings_.failure_rate) {
                due_.push_back({a.id, a.kind, Call::failed, "network error"});
            } else if (fills >= settings_.fill_rate) {
                due_.push_back({a.id, a.kind, Call::failed, "no fill"});
            } else {
                a.ok = true;
                due_.push_back({a.id, a.kind, Call::loaded, ""});
            }
        }
        HouseAdView* v = a.control.get();
        if (v && v->promo_pressed) {
            v->promo_pressed = false;
            due_.push_back({a.id, a.kind, Call::clicked, ""});
        }
        if (!a.open) continue;
        animate(world, a, now);
        const double elapsed = now - a.opened_at;
        // The back key is the close button of the ad on the screen.
        const bool close_asked = (v && v->close_pressed) || world.input().held_back_pressed();
        if (a.kind == AdKind::rewarded) {
            // Checked before the close request, so a press arriving just as the time is up still
            // earns the reward. Closing earlier ends the ad without one.
            if (elapsed >= settings_.rewarded_seconds)
                close(a, true);
            else if (close_asked)
                close(a, false);
        } else if (close_asked) {
            // A press that comes too early is forgotten, so the ad does not close by itself when
            // the time is reached.
            if (elapsed >= settings_.interstitial_close_seconds)
                close(a, false);
            else if (v)
                v->close_pressed = false;  // not closable yet
        }
    }
    world.input().hold_back(full_screen_on());
    if (HouseAdView* d = diagnostics_.get(); d && d->close_pressed) {
        d->close_pressed = false;
        d->game_object().set_active(false);
    }
    // The listener may ask for more ads while it hears of these.
    delivering_.swap(due_);
    // Walks the swapped-out list: events caused by the listener go to due_ and wait for the next
    // poll.
    for (const Due& d : delivering_) {
        switch (d.call) {
            case Call::loaded:
                listener.ad_loaded(d.id, d.kind);
                break;
            case Call::failed:
                listener.ad_failed(d.id, d.kind, d.reason);
                break;
            case Call::opened:
                listener.ad_opened(d.id, d.kind);
                break;
            case Call::clicked:
                listener.ad_clicked(d.id, d.kind);
                break;
            case Call::closed:
                listener.ad_closed(d.id, d.kind);
                break;
            case Call::reward:
                listener.ad_reward(d.id, d.kind);
                break;
        }
    }
    // Leaves an empty list for the next swap while keeping its capacity.
    delivering_.clear();
}

void HouseAdProvider::log_event(World& world, std::string_view name) {
    // Does nothing without a sink. A failed append is logged only when the sink gives a problem
    // text.
    if (analytics_ && !analytics_->append(name, world.clock().real_time_since_startup()))
        if (!analytics_->problem().empty()) world.log().warning(analytics_->problem());
}

void HouseAdProvider::show_test_suite(World& world) {
    // The panel is built on the first call and kept; later calls refresh its figures and show it
    // again.
    if (!diagnostics_) {
        std::string error;
        std::shared_ptr<const UiLayout> layout =
            world.statics<UiScreens>().get(kDiagnosticsLayout, error);
        if (!layout) {
            world.log().error(error + "; no diagnostics");
            return;
        }
        UiTree ui = UiBuilder::build(world, *layout);
        if (!ui.root()) return;
        world.dont_destroy_on_load(*ui.root());
        diagnostics_ = &ui.root()->add_component<HouseAdView>();
    }
    GameObject& root = diagnostics_->game_object();
    auto line = [&root](std::string_view path, std::string text) {
        if (GameObject* o = root.find(path))
            if (auto* t = o->get_component<UiText>()) t->text = std::move(text);
    };
    char b[160];
    // Rates are stored as fractions and shown as percentages: 0.25 reads as 25%.
    std::snprintf(b, sizeof b, "Load %.1f s   Fill %.0f%%   Failure %.0f%%",
                  double(settings_.load_seconds), double(settings_.fill_rate) * 100,
                  double(settings_.failure_rate) * 100);
    line("panel/diag_rates", b);
    int loaded_now = 0;
    // Counts an open full-screen ad too, unlike loaded().
    for (const Ad& a : ads_) loaded_now += a.settled && a.ok;
    line("panel/diag_ads",
         std::to_string(ads_.size()) + " requests open, " + std::to_string(loaded_now) + " loaded");
    line("panel/diag_consent",
         "App " + app_id_ +
             (consent_ ? ": personalised ads allowed" : ": no consent; house ads only"));
    line("panel/diag_settings", std::to_string(settings_.named.booleans.size()) + " switches, " +
                                    std::to_string(settings_.named.floats.size()) + " numbers, " +
                                    std::to_string(settings_.named.strings.size()) + " texts");
    root.set_active(true);
}

}  // namespace skv
