/*
 * Advances one clip by a fixed step per frame, whatever the time scale; on_start's loop leaves the
 * last clip's name in place.
 */
#include "race_flow/paused_animation.hpp"

#include "common/animation.hpp"

namespace skv {

void play_anim_while_paused::on_start() {
    anim_ = get_component<Animation>();
    if (Animation* a = anim_.get())
        for (size_t i = 0; i < a->clip_count(); ++i)
            if (const AnimationClip* c = a->clip(i)) name = c->name;
}

void play_anim_while_paused::update() {
    if (Animation* a = anim_.get()) a->set_time(name, a->time(name) + kStep);
}

}  // namespace skv
