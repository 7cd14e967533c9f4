/*
 * Runs the intro as a chain of delayed operations, each step invoking the next. on_start plays the
 * opening clip and then picks the branch: the long form cuts the camera, plays the last clip and
 * ends in Load, which switches to game play. The short form stops at start_move, which schedules
 * nothing further.
 */
#include "race_flow/intro_sequence.hpp"

#include "common/animation.hpp"
#include "progress/operation_names.hpp"
#include "race_flow/intro_switch.hpp"

namespace skv {

OpTable player_intro_anim::ops() const {
    static constexpr OpEntry table[] = {
        op<&player_intro_anim::start_move>(ops::start_move),
        op<&player_intro_anim::move_cam_follow>(ops::move_cam_follow),
        op<&player_intro_anim::boom_boom_anim>(ops::boom_boom_anim),
        op<&player_intro_anim::Load>(ops::Load),
    };
    return table;
}

void player_intro_anim::play(const char* clip) {
    GameObject* o = anim_obj.get();
    if (auto* a = o ? o->get_component<Animation>() : nullptr) a->play(clip);
}

void player_intro_anim::on_start() {
    // Stays 0 when there is no animation, so the next step is still invoked and the chain does not
    // stall.
    float length = 0;
    GameObject* o = anim_obj.get();
    if (auto* a = o ? o->get_component<Animation>() : nullptr) {
        a->set_clip_speed("start", kStartSpeed);
        a->play("start");
        length = a->length("start");
    }
    // The stored length: the slowed clip is still running when the next step comes.
    invoke(level_1_intro ? ops::move_cam_follow : ops::start_move, length);
}

void player_intro_anim::start_move() {
    play("slow_run");
}

void player_intro_anim::move_cam_follow() {
    if (GameObject* c = cam_follow.get()) {
        c->set_local_position({-15, 0, 15});
        c->set_local_euler({0, 20, 0});
    }
    // This wait and the equal one in boom_boom_anim put the switch to game play 3 seconds after
    // the first cut.
    invoke(ops::boom_boom_anim, 1.5f);
}

void player_intro_anim::boom_boom_anim() {
    if (GameObject* c = cam_follow.get()) {
        c->set_local_position({0, 0, 0});
        c->set_local_euler({0, 270, 0});
    }
    play("boom_boom");
    invoke(ops::Load, 1.5f);
}

void player_intro_anim::Load() {
    GameObject* o = intro_gameplay_switcher_obj.get();
    if (auto* h = o ? o->get_component<handle_intro_and_play>() : nullptr) h->Swtich_play_intro();
}

}  // namespace skv
