/*
 * Shows either the intro or the game play when a race scene starts, going by a flag kept for the
 * whole run, and switches over when told to. on_start uses the flag up; the race controller sets
 * it again before it loads the next level or the menu. While the intro shows, update holds the
 * clock under a full-screen ad.
 */
#include "race_flow/intro_switch.hpp"

#include "common/audio_source.hpp"
#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/ad_wrapper.hpp"
#include "ride/time_reasons.hpp"

namespace skv {

OpTable handle_intro_and_play::ops() const {
    static constexpr OpEntry table[] = {
        op<&handle_intro_and_play::Swtich_play_intro>(ops::Swtich_play_intro),
    };
    return table;
}

bool& handle_intro_and_play::ist_time(World& w) {
    return w.statics<Statics>().ist_time;
}

void handle_intro_and_play::awake() {
    World& w = world();
    // A saved Sound other than 0 means muted.
    w.statics<AudioListenerState>().volume =
        keys::read_int(w.store(), keys::Sound) != 0 ? 0.0f : 1.0f;
}

void handle_intro_and_play::on_start() {
    World& w = world();
    if (GameObject* t = track.get()) t->set_active(true);
    Statics& s = w.statics<Statics>();
    if (s.ist_time) {
        if (GameObject* g = game_play.get()) g->set_active(false);
        if (GameObject* i = intro.get()) i->set_active(true);
        intro_showing_ = s.intro_showing = true;
        ++s.intros_played;
        w.event("intro_start").text("scene", w.scene_name());
    } else {
        s.intro_showing = false;
        if (GameObject* i = intro.get()) i->set_active(false);
        if (GameObject* g = game_play.get()) g->set_active(true);
    }
    // Used up here, so a restart of the same scene goes straight to game play.
    s.ist_time = false;
}

void handle_intro_and_play::update() {
    if (!intro_showing_) return;
    const adsManager* a = adsManager::Instance(world());
    hold_for_ad(a && a->full_screen_showing());
}

void handle_intro_and_play::hold_for_ad(bool on) {
    // Lets only changes through, so one ad takes one hold and logs one event at each end.
    if (on == ad_hold_) return;
    ad_hold_ = on;
    World& w = world();
    if (on)
        w.clock().scale().hold(time_hold::full_screen_ad);
    else
        w.clock().scale().release(time_hold::full_screen_ad);
    w.event("intro_ad_wait").flag("waiting", on);
}

void handle_intro_and_play::on_destroy() {
    // A scene destroyed during its intro would otherwise leave the shared flag set.
    if (intro_showing_) world().statics<Statics>().intro_showing = false;
}

void handle_intro_and_play::Swtich_play_intro() {
    if (GameObject* i = intro.get()) i->set_active(false);
    if (GameObject* g = game_play.get()) g->set_active(true);
    // A fade that stays black calls again every frame; the switch happens once.
    if (!intro_showing_) return;
    // Must come while leaving the intro: update stops watching the ad once intro_showing_ is
    // false, and the hold would stay.
    hold_for_ad(false);
    intro_showing_ = world().statics<Statics>().intro_showing = false;
    world().event("intro_end").text("scene", world().scene_name());
}

}  // namespace skv
