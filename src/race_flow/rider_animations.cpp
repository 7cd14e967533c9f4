/*
 * Plays the rider's clips and, once a clip's length has passed, calls a follow-up operation by
 * name. At the finish the stop clip leads to check_constraint, which reads the checkpoint and star
 * objects, fills the labels and sends one of four outcomes to the "Canvas handler" object. A wave
 * leads back to the slow run through stable_again.
 */
#include "race_flow/rider_animations.hpp"

#include <string>

#include "common/animation.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "track/checkpoint_spawner.hpp"
#include "track/star_spawner.hpp"

namespace skv {

namespace {

void write(const Handle<UiText>& label, const std::string& s) {
    if (UiText* t = label.get()) t->text = s;
}

// A label of the result popups, found by its object's name (shown or not).
void write_popup(World& w, std::string_view name, const std::string& s) {
    if (GameObject* o = w.find_any(name))
        if (auto* t = o->get_component<UiText>()) t->text = s;
}

}  // namespace

OpTable play_animations::ops() const {
    static constexpr OpEntry table[] = {
        op<&play_animations::race_over_anim>(ops::race_over_anim),
        op<&play_animations::wave>(ops::wave),
        op<&play_animations::check_constraint>(ops::check_constraint),
        op<&play_animations::stable_again>(ops::stable_again),
    };
    return table;
}

// The operation's name tells which objective was missed: checkpoints met but stars not gives
// level_complete_without_stars_obj.
std::string_view play_animations::outcome(bool checkpoints_met, bool stars_met) {
    if (checkpoints_met)
        return stars_met ? ops::level_complete : ops::level_complete_without_stars_obj;
    return stars_met ? ops::level_complete_without_checkpoint_obj
                     : ops::level_complete_without_both_obj;
}

// Without an animated object or Animation the length stays 0 and the follow-up is still requested,
// so a race can end without a rider to animate.
void play_animations::play(std::string_view clip, std::string_view then) {
    float length = 0;
    if (GameObject* o = anim_obj.get())
        if (auto* a = o->get_component<Animation>()) {
            a->play(clip);
            // Rewinds the clip, so a repeated request plays it in full and the delay below matches
            // its whole length.
            a->set_time(clip, 0);
            length = a->length(clip);
        }
    // A second request before the first has run replaces it, so the call comes once.
    cancel_invoke(then);
    invoke(then, length);
}

// The objectives are checked only after the stop clip, so the outcome does not cut it short.
void play_animations::race_over_anim() {
    play("stop_run", ops::check_constraint);
}

void play_animations::wave() {
    play("waving_hand", ops::stable_again);
}

void play_animations::stable_again() {
    if (GameObject* o = anim_obj.get())
        if (auto* a = o->get_component<Animation>()) a->play("slow_run");
}

// A missing checkpoint or star object counts as an objective not met, with zeros in its labels.
// The labels are filled before the outcome is sent, so they are ready when the controller acts on
// it.
void play_animations::check_constraint() {
    World& w = world();
    GameObject* cp_obj = w.find("create_check_point");
    GameObject* st_obj = w.find("Stars");
    const create_check_point* cp = cp_obj ? cp_obj->get_component<create_check_point>() : nullptr;
    const Stars_handler* st = st_obj ? st_obj->get_component<Stars_handler>() : nullptr;
    check_point_objective_status = cp && cp->check_point_obj_cleared();
    Star_objective_status = st && st->Stars_obj_cleared();

    // The labels read the collected count against the count required, as the HUD does, so
    // a met objective never reads "4 / 6" next to its tick.
    int s = st ? st->Total_star_collected() : 0;
    int S = st ? st->Total_star_for_lap() : 0;
    // The required count, not the placed one, goes into the label: 5 stars collected with 4
    // required reads "5" and "/ 4". The placed count S goes only into the event.
    int s_needed = st ? st->stars_for_this_lap : 0;
    write(star_collected_text, std::to_string(s));
    write(total_star_text, "/ " + std::to_string(s_needed));
    write_popup(w, "stars", std::to_string(s));
    write_popup(w, "totalStars", "/ " + std::to_string(s_needed));

    int c = cp ? cp->Total_check_point_collected() : 0;
    int C = cp ? cp->Total_check_point_for_lap() : 0;
    int c_needed = cp ? cp->check_point_for_lap : 0;
    write(checkbox_collected_text, std::to_string(c));
    write(total_checkbox_text, "/ " + std::to_string(c_needed));
    write_popup(w, "checkPoints", std::to_string(c));
    write_popup(w, "totalCheckPoints", "/ " + std::to_string(c_needed));

    // Uses the statuses read above, so the logged call and the message sent are the same
    // operation.
    std::string_view op = outcome(check_point_objective_status, Star_objective_status);
    w.event("objectives")
        .integer("checkpoints", c)
        .integer("checkpoints_placed", C)
        .flag("checkpoints_met", check_point_objective_status)
        .integer("stars", s)
        .integer("stars_placed", S)
        .flag("stars_met", Star_objective_status)
        .text("call", op);
    // Without this object the event is still logged, but no outcome follows.
    if (GameObject* canvas = w.find("Canvas handler")) canvas->send_message(op);
}

}  // namespace skv
