/*
 * Plays the splash sounds through one audio source. on_start schedules four operations by name,
 * and each passes its own fixed index to play, which switches the clip and records an event.
 */
#include "menus/splash_sounds.hpp"

#include "common/audio_source.hpp"
#include "common/world.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable play_sounds::ops() const {
    static constexpr OpEntry table[] = {
        op<&play_sounds::title_sound>(ops::title_sound),
        op<&play_sounds::studio_logo_sound>(ops::studio_logo_sound),
        op<&play_sounds::typing_sound>(ops::typing_sound),
        op<&play_sounds::title_shine_line_sound>(ops::title_shine_line_sound),
    };
    return table;
}

// Timers and clips pair up by index: invoke_timers[2] schedules typing_sound, which plays
// clips_to_play[2].
void play_sounds::on_start() {
    invoke(ops::title_sound, invoke_timers[0]);
    invoke(ops::studio_logo_sound, invoke_timers[1]);
    invoke(ops::typing_sound, invoke_timers[2]);
    invoke(ops::title_shine_line_sound, invoke_timers[3]);
}

void play_sounds::play(size_t k) {
    auto* a = get_component<AudioSource>();
    // Without an audio source nothing is played and no event is recorded.
    if (!a) return;
    // A later sound cuts off the one still playing.
    a->stop();
    a->clip = clips_to_play[k];
    a->play();
    world().event("sound").text("clip", clips_to_play[k]);
}

void play_sounds::title_sound() {
    play(0);
}
void play_sounds::studio_logo_sound() {
    play(1);
}
void play_sounds::typing_sound() {
    play(2);
}
void play_sounds::title_shine_line_sound() {
    play(3);
}

}  // namespace skv
