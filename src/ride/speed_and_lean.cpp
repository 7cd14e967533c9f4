/*
 * Runs a four-state machine that turns waypoint names and race events into a speed for the hoMove
 * and a lean for rotation_obj. The event methods, called directly or by message, switch the state,
 * the swipe input and straight_speed; update() acts on them frame by frame. While alive it steers
 * the speed towards a target; in the other states it brakes and, once the bike is at rest, hands
 * over to the canvas or the end animation. After awake() the state changes through enter(), which
 * re-arms that hand-over.
 */
#include "ride/speed_and_lean.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "ride/contact_flags.hpp"
#include "ride/lane_control.hpp"
#include "ride/path_mover.hpp"
#include "ride/turn_camera.hpp"

namespace skv {

OpTable player_speed_and_bend::ops() const {
    static constexpr OpEntry table[] = {
        op<&player_speed_and_bend::death>(ops::death),
        op<&player_speed_and_bend::out_of_fuel>(ops::out_of_fuel),
        op<&player_speed_and_bend::alive_again>(ops::alive_again),
        op<&player_speed_and_bend::lap_complete>(ops::lap_complete),
        op<&player_speed_and_bend::lap_complete_animate_cam_follow>(
            ops::lap_complete_animate_cam_follow),
        op<&player_speed_and_bend::boost_up>(ops::boost_up),
        op<&player_speed_and_bend::slow>(ops::slow),
        op<&player_speed_and_bend::normal>(ops::normal),
    };
    return table;
}

void player_speed_and_bend::awake() {
    GameObject* p = player_homove_parent.get();
    // The mover is looked up once, here, so player_homove_parent has to be set before awake runs;
    // a later change to it has no effect.
    hm = p ? p->get_component<hoMove>() : nullptr;
    current_state = state::alive;
    cam_follow = world().find_with_tag("Cam_follow");
    straight_speed_bef_boost = straight_speed;
}

void player_speed_and_bend::lean(float angle, float rate) {
    GameObject* r = rotation_obj.get();
    if (!r) return;
    float dt = world().clock().delta_time();
    Vec3 e = r->local_euler();
    e.y = lerp_angle(e.y, 0, 3 * dt);
    // Covers a share of the remaining angle each frame: with rate 4 and dt 0.02 that is 8 percent,
    // so the lean starts fast and settles softly.
    e.z = lerp_angle(e.z, angle, rate * dt);
    r->set_local_euler(e);
}

void player_speed_and_bend::set_swipe_enabled(bool on) {
    if (auto* s = get_component<swipe>()) s->set_enabled(on);
}

void player_speed_and_bend::hand_over_to_canvas(std::string_view message) {
    if (GameObject* canvas = world().find("Canvas handler"))
        canvas->send_message(ops::show_retrive_pallet, OpArg{message});
    // Sent even when the scene has no canvas handler.
    game_object().send_message(ops::play_retrive_anim);
}

void player_speed_and_bend::enter(state s) {
    // Entering the present state again must not clear handed_over_, or a second death() on a
    // resting bike would repeat the hand-over.
    if (current_state == s) return;
    current_state = s;
    handed_over_ = false;
}

// With rate 40 and dt 0.02 a speed of 0.5 drops to -0.3 and gives false; the next frame sets it to
// 0 and gives true; later frames at rest give false until enter() clears the flag.
bool player_speed_and_bend::brake(float rate, float dt) {
    // The hand-over comes on the frame after the speed reaches zero, whether it passed below
    // zero, landed on it or was there already.
    if (current_speed > 0) {
        current_speed -= rate * dt;
        return false;
    }
    current_speed = 0;
    if (handed_over_) return false;
    handed_over_ = true;
    return true;
}

void player_speed_and_bend::update() {
    hoMove* m = hm.get();
    if (!m) {
        if (!warned_no_mover_)
            world().log().warning(game_object().name() + ": player_speed_and_bend has no mover");
        warned_no_mover_ = true;
        return;
    }
    float dt = world().clock().delta_time();
    switch (current_state) {
        case state::alive: {
            way_point = m->get_current_way_point();
            const GameObject* wp = way_point.get();
            // Without a waypoint the name is empty and the bike is driven as on a straight.
            std::string_view name = wp ? std::string_view(wp->name()) : std::string_view{};
            if (name == "r" || name == "l") {
                at_turn = true;
                float s = m->speed;
                // With the default settings and dt 0.02, a speed of 70 falls by 0.6 a frame and
                // one of 50 rises by 0.4, so it ends up hovering around 60.
                if (s > float(turn_speed))
                    s -= dt * float(turn_reduction);
                else
                    s += dt * float(acceleration);
                current_speed = s;
                m->ChangeSpeed(s);
                // With turn_angle 20 this is 340 for "r" and 20 for "l": the same tilt to opposite
                // sides.
                lean(name == "r" ? 360.0f - float(turn_angle) : float(turn_angle), 4);
            } else if (name == "w") {
                // Speed, lean and at_turn keep their values from the frame before while "w" is the
                // current waypoint.
                game_object().send_message(ops::wave);
                game_object().send_message(ops::set_new_wave_point);
            } else {
                at_turn = false;
                float s = m->speed;
                // The gap of 5 keeps the speed steady between the two limits: with straight_speed
                // back at 120 after a boost, 200 falls by 30 per second to about 125 and stays
                // there.
                if (s < float(straight_speed))
                    s += dt * float(acceleration);
                else if (s > float(straight_speed) + 5)
                    s -= dt * float(turn_reduction);
                current_speed = s;
                m->ChangeSpeed(s);
                lean(0, 3);
            }
            break;
        }
        case state::death:
            lean(0, 3);
            // Overrides the easing just done, so a crashed bike stands upright at once.
            if (GameObject* r = rotation_obj.get()) r->set_local_euler({0, 0, 0});
            if (brake(40, dt)) hand_over_to_canvas("");
            m->ChangeSpeed(current_speed);
            break;
        case state::lap_complete:
        case state::out_of_fuel: {
            bool fuel = current_state == state::out_of_fuel;
            if (fuel)
                if (auto* c = get_component<ContactFlags>()) c->death = true;
            // Read back from the mover each frame, whereas a crash brakes on from the value
            // current_speed already holds.
            current_speed = m->speed;
            lean(0, 3);
            if (brake(30, dt)) {
                if (fuel)
                    hand_over_to_canvas("Out Of Fuel");
                else
                    game_object().send_message(ops::race_over_anim);
            }
            m->ChangeSpeed(current_speed);
            break;
        }
    }
}

void player_speed_and_bend::death() {
    set_swipe_enabled(false);
    enter(state::death);
}

void player_speed_and_bend::out_of_fuel() {
    // A finished race or a rider already down cannot run out of fuel.
    if (current_state != state::alive) return;
    set_swipe_enabled(false);
    enter(state::out_of_fuel);
}

void player_speed_and_bend::alive_again() {
    // A rider who went down across the finish is revived into the race's end, not onto a
    // track whose lap line has stopped counting.
    const auto* flags = get_component<ContactFlags>();
    if (flags && flags->lap_complete_flag) {
        enter(state::lap_complete);
    } else {
        set_swipe_enabled(true);
        enter(state::alive);
    }
    if (GameObject* canvas = world().find("Canvas handler"))
        canvas->send_message(ops::activate_play_mode);
}

void player_speed_and_bend::lap_complete() {
    set_swipe_enabled(false);
    // A crash outranks the finish, so its hand-over still takes place; the flag set below then
    // makes alive_again() go on to the race's end.
    if (current_state != state::death) enter(state::lap_complete);
    if (auto* c = get_component<ContactFlags>()) c->lap_complete_flag = true;
    if (GameObject* cf = cam_follow.get()) {
        if (auto* m = cf->get_component<move_camfollow_at_turn>()) m->set_enabled(false);
        cf->set_local_euler({0, 90, 0});
    }
}

void player_speed_and_bend::lap_complete_animate_cam_follow() {
    if (current_state == state::death) return;
    if (GameObject* cf = cam_follow.get()) cf->send_message(ops::lap_complete_anim);
}

// An effect's end takes back only the effect's own change, so that a lap line passed during
// the effect keeps its speed-up.
void player_speed_and_bend::boost_up() {
    // Takes back a running effect first, so effects replace each other and never add up: from slow
    // motion at 60 the base returns to 120 and the boost makes it 200.
    normal();
    straight_speed_bef_boost = straight_speed;
    effect_change_ = 80;
    straight_speed += effect_change_;
}

void player_speed_and_bend::slow() {
    normal();
    straight_speed_bef_boost = straight_speed;
    effect_change_ = -60;
    straight_speed += effect_change_;
}

void player_speed_and_bend::normal() {
    // If 120 was boosted to 200 and something else added 10 meanwhile, 210 - 80 leaves 130. With
    // no effect running it subtracts 0, so a repeated call is harmless.
    straight_speed -= effect_change_;
    effect_change_ = 0;
    straight_speed_bef_boost = straight_speed;
}

}  // namespace skv
