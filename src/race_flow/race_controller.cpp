/*
 * Runs one race scene through play, pause, the revive offer and its end. update polls the back
 * button and the revive countdown; the other moves arrive as named operations. show_retrive_pallet
 * opens the offer, which leads to alive_Again for a token or to death_of_player when time runs
 * out, while finish handles the other endings; over_ lets only the first ending through. The clock
 * is stopped by named holds, and reset, move_to_menu and load_next_level lift them before they
 * load a scene. Popups and ad objects are looked up at each use and may be absent.
 */
#include "race_flow/race_controller.hpp"

#include <algorithm>
#include <charconv>

#include "common/audio_source.hpp"
#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/ad_policy.hpp"
#include "race_flow/ad_wrapper.hpp"
#include "race_flow/intro_switch.hpp"
#include "race_flow/result_popups.hpp"
#include "ride/lane_difficulty.hpp"
#include "ride/time_reasons.hpp"
#include "track/overtake_counter.hpp"

namespace skv {

namespace {

// The ad placement policy and the ad wrapper, reached by object name.
constexpr std::string_view kAdsPolicy = "AdsManager";
// Differs from the policy's name only in the case of its first letter. The policy takes the
// placement messages, the wrapper the request for a rewarded video, so swapping the two sends
// messages to the wrong object.
constexpr std::string_view kAdsWrapper = "adsManager";

void set_active(const Handle<GameObject>& h, bool on) {
    if (GameObject* o = h.get()) o->set_active(on);
}

// Asks for the state in the hierarchy: an object that is switched on under a hidden parent counts
// as not active.
bool active(const Handle<GameObject>& h) {
    GameObject* o = h.get();
    return o && o->active_in_hierarchy();
}

void set_text(const Handle<UiText>& h, std::string_view s) {
    if (UiText* t = h.get()) t->text = s;
}

void set_number(const Handle<UiText>& h, int n) {
    if (UiText* t = h.get()) t->text = std::to_string(n);
}

// The loading message of step j of the video routine, or null for no change.
const char* loading_message(int j) {
    // The text changes every third step and repeats every twelve, so steps 1 to 36 show three
    // rounds of growing dots. Step 37 puts up the notice, which stays until step 50 clears it.
    switch (j) {
        case 1:
        case 13:
        case 25:
            return "Loading";
        case 4:
        case 16:
        case 28:
            return "Loading.";
        case 7:
        case 19:
        case 31:
            return "Loading..";
        case 10:
        case 22:
        case 34:
            return "Loading...";
        case 37:
            return "Video Not Found!";
        case 50:
            return "";
        default:
            return nullptr;
    }
}

}  // namespace

OpTable handle_canvas_while_playing::ops() const {
    using H = handle_canvas_while_playing;
    static constexpr OpEntry table[] = {
        op<&H::Pause_resume>(ops::Pause_resume),
        op<&H::show_retrive_pallet>(ops::show_retrive_pallet),
        op<&H::alive_Again>(ops::alive_Again),
        op<&H::WatchVideo>(ops::WatchVideo),
        op<&H::activate_play_mode>(ops::activate_play_mode),
        op<&H::level_complete>(ops::level_complete),
        op<&H::level_complete_without_stars_obj>(ops::level_complete_without_stars_obj),
        op<&H::level_complete_without_checkpoint_obj>(ops::level_complete_without_checkpoint_obj),
        op<&H::level_complete_without_both_obj>(ops::level_complete_without_both_obj),
        op<&H::reset>(ops::reset),
        op<&H::move_to_menu>(ops::move_to_menu),
        op<&H::load_next_level>(ops::load_next_level),
        op<&H::loadingVideo_text>(ops::loadingVideo_text),
    };
    return table;
}

handle_canvas_while_playing* handle_canvas_while_playing::instance(World& w) {
    return w.statics<shared>().instance.get();
}

// The record lives in the world's statics, so pauses, revives and the unlocked level carry over
// from one race scene to the next; on_start sets only the outcome anew.
handle_canvas_while_playing::race_record& handle_canvas_while_playing::record(World& w) {
    return w.statics<shared>().record;
}

// Reads the digits at the end of the scene name and adds one: "level_12" gives 13. A name without
// a trailing number, a number too large for an int, or one from a million up gives 0, which
// callers take as no next level.
int handle_canvas_while_playing::next_level_number(std::string_view scene_name) {
    size_t digits = scene_name.size();
    while (digits > 0 && scene_name[digits - 1] >= '0' && scene_name[digits - 1] <= '9') --digits;
    std::string_view tail = scene_name.substr(digits);
    int n = 0;
    auto r = std::from_chars(tail.data(), tail.data() + tail.size(), n);
    if (tail.empty() || r.ec != std::errc() || n >= 1'000'000) return 0;
    return n + 1;
}

// Maps linearly and clamps at both ends. The target range may run backwards: 1 in 0..4 mapped to
// 1..0 gives 1 + 0.25 * -1 = 0.75. Because the ends are tested first, an empty source range
// returns before the division.
float handle_canvas_while_playing::MapInterval(float val, float srcMin, float srcMax, float dstMin,
                                               float dstMax) {
    if (val >= srcMax) return dstMax;
    if (val <= srcMin) return dstMin;
    return dstMin + (val - srcMin) / (srcMax - srcMin) * (dstMax - dstMin);
}

LoadingPopupsManager* handle_canvas_while_playing::popups() const {
    return LoadingPopupsManager::instance(world());
}

void handle_canvas_while_playing::ads(std::string_view operation) {
    if (GameObject* a = world().find_any(kAdsPolicy)) a->send_message(operation);
}

void handle_canvas_while_playing::on_start() {
    World& w = world();
    w.statics<shared>().instance = this;
    record(w).outcome = "racing";
    // The store holds one running total, so the race's own share needs this snapshot: 500 here and
    // 620 later makes the label "CASH +120".
    cash_at_start_ = keys::read_int(w.store(), keys::Score);
    for (const Handle<GameObject>* h :
         {&fireworks, &play_mode, &pause_mode, &death_mode, &level_complete_mode})
        set_active(*h, false);
    if (LoadingPopupsManager* p = popups()) p->disableAll();
    w.statics<AudioListenerState>().volume = keys::read_int(w.store(), keys::Sound) != 0 ? 0 : 1;
    // Set here as well as in update, so the button is right from the start when the scene opens
    // under an ad.
    if (UiButton* b = PauseButton.get()) b->interactable = !full_screen_ad();
    ads(ops::hideBanner);
}

void handle_canvas_while_playing::update() {
    if (world().input().back_pressed() && (active(play_mode) || active(pause_mode))) Pause_resume();
    // The countdown has no timer of its own; it moves on only while the offer is shown.
    if (active(Revive_pallet)) reterive();
    if (UiButton* b = PauseButton.get()) b->interactable = !full_screen_ad();
}

bool handle_canvas_while_playing::full_screen_ad() const {
    const adsManager* a = adsManager::Instance(world());
    return a && a->full_screen_showing();
}

// Runs when the offer opens and again on each frame of the countdown, so a token earned from a
// video enables the button while the offer is still up.
void handle_canvas_while_playing::show_revive_button() {
    UiButton* b = revive_button.get();
    if (!b) return;
    const bool tokens = keys::read_int(world().store(), keys::Revive_chance) > 0;
    // Two conditions block the button, but only a missing token dims it; under an ad it keeps its
    // full look.
    b->interactable = tokens && !full_screen_ad();
    // Without a token the button is dimmed; the video is the way to earn one.
    if (UiImage* img = b->get_component<UiImage>()) img->color.a = tokens ? 1.0f : 0.35f;
}

void handle_canvas_while_playing::Pause_resume() {
    if (world().clock().time_scale() == 1)
        pause();
    else
        resume();
}

void handle_canvas_while_playing::fill_popup_labels() {
    if (LoadingPopupsManager* p = popups()) {
        const int32_t cash = keys::read_int(world().store(), keys::Score);
        set_number(p->cash, cash);
        // What this race earned: coins, overtakes and stunts since it began.
        if (UiText* c = p->cash_caption.get())
            c->text = cash > cash_at_start_ ? "CASH +" + std::to_string(cash - cash_at_start_)
                                            : std::string("CASH");
        set_number(p->overTakes, set_forward_if_crossed_by_player::shared(world()).vehicle_crossed);
    }
}

void handle_canvas_while_playing::pause() {
    World& w = world();
    w.clock().scale().hold(time_hold::pause);
    w.statics<AudioListenerState>().volume = 0;
    set_active(play_mode, false);
    // Filled before the popup is shown, so it opens with this race's figures.
    fill_popup_labels();
    if (LoadingPopupsManager* p = popups()) p->showPause(true);
    ads(ops::LevelPause);
    ++record(w).pauses;
    w.event("pause");
}

void handle_canvas_while_playing::volume_back() {
    // Restores the sound only if the player has not muted it; a saved Sound of 0 means on.
    if (keys::read_int(world().store(), keys::Sound) == 0)
        world().statics<AudioListenerState>().volume = 1;
}

// Time scale := 1: every hold a player can lift released and the rate back to racing.
void handle_canvas_while_playing::run_time() {
    TimeScale& s = world().clock().scale();
    // The hold for a full-screen ad is not in this list, because handle_intro_and_play takes and
    // releases that one itself.
    for (unsigned h :
         {time_hold::pause, time_hold::tutorial, time_hold::failed, time_hold::finished})
        s.release(h);
    s.set_rate(time_rate::racing);
}

void handle_canvas_while_playing::resume() {
    World& w = world();
    // Read before the holds are released: the reason is derived from the time scale, which the
    // lines below change.
    std::string_view from = time_reason_name(time_reason(w.clock().scale()));
    volume_back();
    TimeScale& s = w.clock().scale();
    // Only these two holds are lifted. One left by a failed or finished race stays, and takes
    // run_time to clear.
    s.release(time_hold::pause);
    s.release(time_hold::tutorial);
    s.set_rate(time_rate::racing);
    // The pause's interstitial, if still waiting, no longer has a pause to cover.
    if (AdsManager* a = AdsManager::Instance(w)) a->cancel_interstitial();
    set_active(play_mode, true);
    if (LoadingPopupsManager* p = popups()) {
        p->showPause(false);
        p->disableAll();
    }
    hide_banners();
    ads(ops::hideRectAd);
    w.event("resume").text("from", from);
}

// A banner can show in two places, the wrapper's own view and the policy's area, so both are
// switched off; the policy is also told, to match.
void handle_canvas_while_playing::hide_banners() {
    World& w = world();
    if (GameObject* wrapper = w.find_any(kAdsWrapper))
        if (GameObject* view = wrapper->find("myBannerView")) view->set_active(false);
    if (GameObject* policy = w.find_any(kAdsPolicy)) {
        policy->send_message(ops::hideBanner);
        if (GameObject* area = policy->find("bannerArea")) area->set_active(false);
    }
}

void handle_canvas_while_playing::show_retrive_pallet(std::string_view s) {
    // A crash reported after the race has ended must not open an offer over the result.
    if (over_) return;
    set_active(play_mode, false);
    set_text(death_message, s);
    set_active(Revive_pallet, true);
    int tokens = keys::read_int(world().store(), keys::Revive_chance);
    set_number(revive_chances, tokens);
    if (UiImage* bar = Revive_bar.get()) bar->fill_amount = 1;
    show_revive_button();
    // Counted in real time, so neither slow motion nor a stopped clock stretches the offer.
    death_hapned_at = world().clock().real_time_since_startup();
    offer_open_ = true;
    world().event("revive_offer").text("message", s).integer("tokens", tokens);
}

void handle_canvas_while_playing::reterive() {
    show_revive_button();
    // The countdown holds while a rewarded video asked for by the offer is on the screen.
    if (const adsManager* a = adsManager::Instance(world()); a && a->rewarded_showing()) {
        // Moving the start along by the frame's real time freezes the countdown: with 2 s used up
        // before a 30 s video, 2 s are still used up after it.
        death_hapned_at += world().clock().unscaled_delta_time();
        return;
    }
    double now = world().clock().real_time_since_startup();
    if (now < death_hapned_at + kReviveSeconds) {
        // The bar empties as time passes, from 1 at the start of the offer to 0 at kReviveSeconds.
        if (UiImage* bar = Revive_bar.get())
            bar->fill_amount = MapInterval(float(now - death_hapned_at), 0, kReviveSeconds, 1, 0);
        return;
    }
    // Hidden first, so that update does not enter the countdown again on the next frame.
    set_active(Revive_pallet, false);
    death_of_player();
}

void handle_canvas_while_playing::alive_Again() {
    World& w = world();
    // A revive spends a token only while the offer is open: once the countdown has failed
    // the race (or the race is over) a late reward keeps its token.
    if (!offer_open_ || over_) {
        w.log().warning("alive_Again: no revive offer is open; the token is kept");
        return;
    }
    // Closed before the token is touched, so a second call during the same offer, say from the
    // button and then a reward, cannot spend another token.
    offer_open_ = false;
    set_active(Revive_pallet, false);
    // Asking to revive with no token fails the race at once instead of waiting for the countdown.
    if (keys::read_int(w.store(), keys::Revive_chance) <= 0) {
        death_of_player();
        return;
    }
    w.store().add_int(keys::Revive_chance, -1);
    ++record(w).revives;
    if (GameObject* bike = player_obj_to_retrive.get()) bike->send_message(ops::retrive);
}

void handle_canvas_while_playing::WatchVideo() {
    start_routine(ops::loadingVideo_text);
    World& w = world();
    GameObject* wrapper = w.find_any(kAdsWrapper);
    // Without a loaded video nothing is shown and the countdown goes on under the notice.
    const adsManager* a = adsManager::Instance(w);
    // Read before the message goes out, since showing the video can change what the wrapper
    // reports as ready.
    const bool ready = a && a->rewarded_ready();
    // The order matters: the message is sent even when no video is ready, because !ready is tested
    // last. A missing wrapper or a result of 0 also brings up the notice.
    if (!wrapper || wrapper->send_message(ops::ShowRewardedVideoAd) == 0 || !ready)
        if (LoadingPopupsManager* p = popups()) p->videoNotAvailable();
    w.event("video_request").flag("wrapper", wrapper != nullptr);
}

Routine handle_canvas_while_playing::loadingVideo_text() {
    for (int j = 1; j <= 51; ++j) {
        if (const char* msg = loading_message(j))
            if (UiText* t = loading_text.get(); t && t->game_object().active_in_hierarchy())
                t->text = msg;
        // Waits in real time, so the text keeps moving while the game clock is held.
        co_await wait_real_seconds(0);
    }
    stop_all_routines();
}

void handle_canvas_while_playing::activate_play_mode() {
    set_active(play_mode, true);
}

void handle_canvas_while_playing::death_of_player() {
    World& w = world();
    if (over_) return;
    // Shared with finish: whichever ending comes first sets it, and a later one changes neither
    // the popups nor the record.
    over_ = true;
    offer_open_ = false;
    set_active(play_mode, false);
    fill_popup_labels();
    if (LoadingPopupsManager* p = popups()) {
        p->showLevelFailed(true);
        p->canvasReset();
    }
    w.clock().scale().hold(time_hold::failed);
    ads(ops::hideBanner);
    ads(ops::LevelFailed);
    record(w).outcome = "failed";
    w.event("failed").integer("score", keys::read_int(w.store(), keys::Score));
}

// These four operations take no argument and differ only in the ending they hand to finish.
void handle_canvas_while_playing::level_complete() {
    finish(Finish::complete);
}
void handle_canvas_while_playing::level_complete_without_stars_obj() {
    finish(Finish::without_stars);
}
void handle_canvas_while_playing::level_complete_without_checkpoint_obj() {
    finish(Finish::without_checkpoints);
}
void handle_canvas_while_playing::level_complete_without_both_obj() {
    finish(Finish::without_both);
}

void handle_canvas_while_playing::finish(Finish how) {
    World& w = world();
    if (over_) {
        w.log().warning("the race is already over; a second finish is ignored");
        return;
    }
    over_ = true;
    offer_open_ = false;
    const bool all = how == Finish::complete;
    // Splits the ending into two independent facts for the result screen. For example,
    // without_stars gives checkpoints true and stars false, and without_both gives false for both.
    const bool checkpoints = how == Finish::complete || how == Finish::without_stars;
    const bool stars = how == Finish::complete || how == Finish::without_checkpoints;
    LoadingPopupsManager* p = popups();
    if (p) {
        set_active(p->completeTexture, all);
        set_active(p->failedTexture, !all);
    }
    race_record& rec = record(w);
    // Only a race with both goals met unlocks the next level and earns one boost and one slow
    // motion.
    if (all) {
        SavedStore& st = w.store();
        // A scene name without a number gives 0, so nothing is unlocked, but the two gifts below
        // are still added.
        if (int n = next_level_number(w.scene_name())) {
            st.set_int(keys::level_unlocked(n), 1);
            rec.next_level_unlocked = true;
            rec.unlocked_level = n;
        }
        st.add_int(keys::boost_motion, 1);
        st.add_int(keys::slow_motion, 1);
        // Comes after the unlock and both gifts, so one sync covers all of them.
        st.sync_frame();
        set_active(fireworks, true);
    }
    set_active(play_mode, false);
    set_active(next_level_btn, all);
    set_active(chkpoint_obj_failed, !checkpoints);
    // These two objects are used only when checkpoints were missed, one for stars cleared and one
    // for stars failed. The popup's own star pair below covers all four endings.
    set_active(Star_obj_complete, how == Finish::without_checkpoints);
    set_active(Star_obj_failed, how == Finish::without_both);
    if (p) {
        set_active(p->checkPointsCleared, checkpoints);
        set_active(p->checkPointsFailed, !checkpoints);
        set_active(p->starsCleared, stars);
        set_active(p->starsFailed, !stars);
    }
    const int score = keys::read_int(w.store(), keys::Score);
    const int crossed = set_forward_if_crossed_by_player::shared(w).vehicle_crossed;
    set_number(score_lev_complete, score);
    set_number(veh_crossed_lev_complete, crossed);
    fill_popup_labels();
    if (p) p->showLevelComplete(true);
    w.clock().scale().hold(time_hold::finished);
    // The policy hears of a completed level in three of the four endings; without_both only hides
    // the banner.
    switch (how) {
        case Finish::complete:
        case Finish::without_stars:
            ads(ops::LevelComplete);
            break;
        case Finish::without_checkpoints:
            ads(ops::hideBanner);
            ads(ops::LevelComplete);
            break;
        case Finish::without_both:
            ads(ops::hideBanner);
            break;
    }
    static constexpr const char* kNames[] = {"complete", "without_stars", "without_checkpoints",
                                             "without_both"};
    // Indexed by the enum's value, so the names must stay in the order in which Finish declares
    // its endings.
    rec.outcome = kNames[int(how)];
    // The record outlives the race, and unlocked_level may still hold an earlier level's number;
    // testing `all` as well keeps it out of the event of an incomplete race.
    w.event("outcome")
        .text("outcome", rec.outcome)
        .integer("score", score)
        .integer("overtakes", crossed)
        .flag("next_level_unlocked", all && rec.unlocked_level > 0);
}

void handle_canvas_while_playing::reset() {
    World& w = world();
    global_variable_during_play_mode::reset(w);
    if (LoadingPopupsManager* p = popups()) p->disableAll();
    // The holds belong to the world's clock, so they are lifted before the load; otherwise the
    // result's hold could carry over into the new race.
    run_time();
    volume_back();
    w.load_scene(w.scene_name());
    hide_banners();
    ads(ops::hideRectAd);
}

void handle_canvas_while_playing::move_to_menu() {
    World& w = world();
    if (GameObject* wrapper = w.find_any(kAdsWrapper))
        if (GameObject* view = wrapper->find("myBannerView")) view->set_active(false);
    if (GameObject* policy = w.find_any(kAdsPolicy)) {
        if (GameObject* area = policy->find("bannerArea")) area->set_active(false);
        policy->send_message(ops::showBanner, OpArg{0});
        policy->send_message(ops::hideRectAd);
    }
    // Makes the next race scene play its intro; reset leaves the flag alone, so a restart does not
    // repeat it.
    handle_intro_and_play::ist_time(w) = true;
    if (LoadingPopupsManager* p = popups()) p->disableAll();
    global_variable_during_play_mode::reset(w);
    run_time();
    w.load_scene("menu");
}

void handle_canvas_while_playing::load_next_level() {
    World& w = world();
    if (GameObject* wrapper = w.find_any(kAdsWrapper))
        if (GameObject* view = wrapper->find("myBannerView")) view->set_active(false);
    if (GameObject* policy = w.find_any(kAdsPolicy))
        if (GameObject* area = policy->find("bannerArea")) area->set_active(false);
    const int n = next_level_number(w.scene_name());
    // From "level_7" this makes "level_8". A scene without a number makes "level_0", which the
    // separate test for 0 turns away even if such a scene exists.
    const std::string next = "level_" + std::to_string(n);
    // After the last level there is no next scene: the player goes back to the menu.
    if (n == 0 || w.scenes().index_of(next) < 0) {
        w.log().warning("no scene " + next + " after " + w.scene_name() + "; back to the menu");
        move_to_menu();
        return;
    }
    handle_intro_and_play::ist_time(w) = true;
    if (LoadingPopupsManager* p = popups()) p->disableAll();
    global_variable_during_play_mode::reset(w);
    run_time();
    // A complete race has already unlocked this level in finish; writing it again leaves it
    // unlocked however this operation was reached.
    w.store().set_int(keys::level_unlocked(n), 1);
    w.store().sync_frame();
    record(w).next_level_unlocked = true;
    w.load_scene(next);
    ads(ops::hideBanner);
    ads(ops::hideRectAd);
}

}  // namespace skv
