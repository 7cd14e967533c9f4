/*
 * Measures a trigger distance once at start, then compares the pegs with it each frame while the
 * ticking is switched on.
 */
#include "race_flow/wheel_tick.hpp"

#include "common/math.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable play_tik_tik::ops() const {
    static constexpr OpEntry table[] = {
        op<&play_tik_tik::set_play_tik_tik_sound>(ops::play_tik_tik_sound),
    };
    return table;
}

// Clears the switch, so ticking must be turned on after this has run. A first peg 2 units away
// gives a threshold of 2.95; without a pointer or first peg it is 0, which no distance can fall
// below.
void play_tik_tik::on_start() {
    play_tik_tik_sound = false;
    GameObject* pointer = distance_from.get();
    GameObject* first = objs.empty() ? nullptr : objs.front().get();
    min_distt_threshold =
        pointer && first ? distance(pointer->position(), first->position()) + kThresholdMargin : 0;
    source = game_object().get_component<AudioSource>();
}

void play_tik_tik::update() {
    if (!play_tik_tik_sound) return;
    GameObject* pointer = distance_from.get();
    AudioSource* s = source.get();
    if (!pointer || !s) return;
    Vec3 at = pointer->position();
    for (const Handle<GameObject>& peg : objs)
        if (GameObject* p = peg.get(); p && distance(p->position(), at) < min_distt_threshold)
            s->play();
}

}  // namespace skv
