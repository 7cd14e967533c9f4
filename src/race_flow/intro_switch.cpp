#include "race_flow/intro_switch.hpp"

#include "common/audio_source.hpp"
#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"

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
    s.ist_time = false;
}

void handle_intro_and_play::on_destroy() {
    if (intro_showing_) world().statics<Statics>().intro_showing = false;
}

void handle_intro_and_play::Swtich_play_intro() {
    if (GameObject* i = intro.get()) i->set_active(false);
    if (GameObject* g = game_play.get()) g->set_active(true);
    // A fade that stays black calls again every frame; the switch happens once.
    if (!intro_showing_) return;
    intro_showing_ = world().statics<Statics>().intro_showing = false;
    world().event("intro_end").text("scene", world().scene_name());
}

}  // namespace skv
