/*
 * Runs the opening of a race, from the camera move to the moment the bike can collide. The bike is
 * held from awake on while a random camera clip plays; then come the help page, if it has not been
 * shown before, and the countdown. Scheduled operations lead from one stage to the next, except
 * that update watches for the start panel to end the countdown. All paths meet in go, which
 * releases the bike once and arms its collider after a delay.
 */
#include "race_flow/race_start.hpp"

#include <algorithm>

#include "common/animation.hpp"
#include "common/box_collider.hpp"
#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"
#include "ride/lane_control.hpp"
#include "ride/sound_clips.hpp"
#include "ride/speed_and_lean.hpp"

namespace skv {

OpTable random_anim_at_start::ops() const {
    static constexpr OpEntry table[] = {
        op<&random_anim_at_start::active_help_cat>(ops::active_help_cat),
        op<&random_anim_at_start::deactive_help_cat>(ops::deactive_help_cat),
        op<&random_anim_at_start::active_start_cat>(ops::active_start_cat),
        op<&random_anim_at_start::can_collide>(ops::can_collide),
        op<&random_anim_at_start::lap_complete_anim>(ops::lap_complete_anim),
    };
    return table;
}

void random_anim_at_start::set_bike_trigger(bool on) {
    if (GameObject* b = bike())
        if (auto* box = b->get_component<BoxCollider>()) box->is_trigger = on;
}

// Holding disables both the speed and the lane component, so the flag is passed on inverted.
void random_anim_at_start::hold_bike(bool on) {
    GameObject* b = bike();
    if (!b) return;
    if (auto* speed = b->get_component<player_speed_and_bend>()) speed->set_enabled(!on);
    if (auto* lanes = b->get_component<swipe>()) lanes->set_enabled(!on);
}

void random_anim_at_start::awake() {
    hold_bike(true);
}

void random_anim_at_start::on_start() {
    array_index = 0;
    // A negative total_anim would turn into a huge size_t, hence the clamp to 0.
    animations.assign(size_t(std::max(total_anim, 0)), std::string());
    set_bike_trigger(false);
    Animation* anim = get_component<Animation>();
    if (anim)
        for (size_t i = 0; i < anim->clip_count() && array_index < total_anim; ++i)
            animations[size_t(array_index++)] = anim->clip(i)->name;
    // Too few clips for total_anim: the pick stays among the clips there are.
    float length = 0;
    // array_index is now the number of names filled in: with total_anim at 5 and 3 clips it is 3.
    // Above 0 it also proves that anim is not null.
    if (array_index > 0) {
        int b = world().random().range_int(0, array_index - 1);
        anim->play(animations[size_t(b)]);
        length = anim->length(animations[size_t(b)]);
        world().event("start_move").text("clip", animations[size_t(b)]);
    } else {
        world().log().warning(game_object().name() +
                              ": no camera clip for the start move; the start panel opens at once");
    }
    if (keys::read_int(world().store(), keys::play_help) != 0)
        invoke(ops::active_start_cat, length);
    else
        invoke(ops::active_help_cat, std::max(length - kHelpEarly, 0.0f));
}

// Saving the flag here makes later races skip the help and go straight to the start stage.
void random_anim_at_start::active_help_cat() {
    world().store().set_int(keys::play_help, 1);
    if (GameObject* h = help_cat.get()) h->set_active(true);
    if (!help_nested_cat.empty())
        if (GameObject* page = help_nested_cat[0].get()) page->set_active(true);
    invoke(ops::deactive_help_cat, kHelpShown);
}

void random_anim_at_start::deactive_help_cat() {
    if (!help_nested_cat.empty())
        if (GameObject* page = help_nested_cat[0].get()) page->set_active(false);
    if (GameObject* h = help_cat.get()) h->set_active(false);
    active_start_cat();
}

void random_anim_at_start::active_start_cat() {
    // The countdown comes first; its last image is the start panel, which lets the bike go.
    if (GameObject* c = countdown.get(); c && !counting_) {
        counting_ = true;
        c->set_active(true);
        return;
    }
    go();
}

// The start panel turning active is the signal that the countdown is over. If there is no panel,
// the next update starts the race, so the bike is not held for good.
void random_anim_at_start::update() {
    if (counting_ && !gone_)
        if (const GameObject* s = Start_cat.get(); !s || s->active_self()) go();
}

void random_anim_at_start::go() {
    // Both update and active_start_cat can get here, and a second pass would send StartMove and
    // schedule the arming again.
    if (gone_) return;
    gone_ = true;
    if (GameObject* c = countdown.get()) c->set_active(false);  // the pulsing ring with it
    if (GameObject* s = level_1_sound.get())
        s->send_message(ops::play_game_play_commentry, race_clip::commentary::start);
    if (GameObject* s = Start_cat.get()) s->set_active(true);
    hold_bike(false);
    if (GameObject* m = mover.get()) m->send_message(ops::StartMove);
    if (GameObject* t = tutorial.get()) t->send_message(ops::start_tutorial_clock);
    world().event("go");
    invoke(ops::can_collide, kArmDelay);
}

// Until this runs, the bike's collider is not a trigger, as on_start set it.
void random_anim_at_start::can_collide() {
    if (GameObject* b = bike()) b->send_message(ops::get_health_bar);
    set_bike_trigger(true);
    world().event("armed");
}

void random_anim_at_start::lap_complete_anim() {
    static constexpr std::string_view clips[] = {"cam_anim_lap_complete", "cam_anim_lap_complete_2",
                                                 "cam_anim_lap_complete_3"};
    // The draw comes before the component check, so it uses up a random number even when there is
    // no Animation to play.
    int r = world().random().range_int(0, 2);
    if (auto* anim = get_component<Animation>()) {
        anim->play(clips[r]);
        anim->set_time(clips[r], 0);  // a move played before runs again from its start
    }
}

}  // namespace skv
