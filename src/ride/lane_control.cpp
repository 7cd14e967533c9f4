/*
 * Turns touches and button presses into sideways slides between three lanes and into timed boost
 * and slow-motion effects. Each frame, update reads the touch first, so an accepted request starts
 * sliding in the same frame, then redraws the effect's bar and eases the camera. Lane requests
 * only set a target and a direction; swape_player does the moving. An effect spends a saved
 * charge, changes the time rate and schedules move_normal, which undoes it; in_normal_state keeps
 * a second effect from starting meanwhile. The charge counters are drawn from the saved store.
 */
#include "ride/lane_control.hpp"

#include <cmath>

#include "common/ui_image.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"
#include "ride/contact_flags.hpp"
#include "ride/label_number.hpp"
#include "ride/sound_clips.hpp"
#include "ride/speed_and_lean.hpp"
#include "ride/time_reasons.hpp"

namespace skv {

namespace {

constexpr Vec3 kCamNormal{0, 0, 2.5f};
constexpr Vec3 kCamBoost{0, 5, -5};
constexpr Vec3 kCamSlow{0, -0.15f, 5};
constexpr Vec3 kTintBoost{0.227f, 0.964f, 0.262f};
constexpr Vec3 kTintSlow{0.2f, 0.28f, 1.0f};
constexpr Color kSlowCharged{0.314f, 0.59f, 1, 1};
constexpr Color kBoostCharged{1, 0.57f, 0, 1};
constexpr Color kNoCharge{1, 1, 1, 1};

}  // namespace

OpTable swipe::ops() const {
    static constexpr OpEntry table[] = {
        op<&swipe::move_left>(ops::move_left),
        op<&swipe::move_right>(ops::move_right),
        op<&swipe::move_left_btn>(ops::move_left_btn),
        op<&swipe::move_right_btn>(ops::move_right_btn),
        op<&swipe::move_fast>(ops::move_fast),
        op<&swipe::move_slow>(ops::move_slow),
        op<&swipe::move_normal>(ops::move_normal),
        op<&swipe::got_boost_pickup>(ops::got_boost_pickup),
        op<&swipe::got_slowmotion_pickup>(ops::got_slowmotion_pickup),
        op<&swipe::deactive>(ops::deactive),
        op<&swipe::counter_val_and_color>(ops::counter_val_and_color),
        op<&swipe::get_slow_motion_boost_val>(ops::get_slow_motion_boost_val),
        op<&swipe::show_boost_hand>(ops::show_boost_hand),
        op<&swipe::show_slowmotion_hand>(ops::show_slowmotion_hand),
        op<&swipe::disable_boost_hand>(ops::disable_boost_hand),
        op<&swipe::disable_slowmotion_hand>(ops::disable_slowmotion_hand),
    };
    return table;
}

void swipe::awake() {
    move_pos = 0;
    move = false;
    wait_for_touch_again = false;
    // The saved Player number sets the slide speed in units per second: 45 by default, then 50 to
    // 65 for 2 to 5. From the middle lane a slide ends 0.5 short of 14.5, so its 14 units take
    // about 0.31 s at 45 and 0.22 s at 65.
    switch (keys::read_int(world().store(), keys::Player)) {
        case 5:
            step = 65;
            break;
        case 4:
            step = 60;
            break;
        case 3:
            step = 55;
            break;
        case 2:
            step = 50;
            break;
        default:
            step = 45;
            break;
    }
    track_num = 2;

    in_normal_state = true;
    motion_type = 0;
    can_get_new_state = true;
    cam_new_position = kCamNormal;
    cam_follow = world().find_with_tag("Cam_follow");
    SavedStore& st = world().store();
    show_number(slow_motion_counter.get(), keys::read_int(st, keys::slow_motion));
    show_number(boost_motion_counter.get(), keys::read_int(st, keys::boost_motion));
    invoke(ops::get_slow_motion_boost_val, 5);
}

player_speed_and_bend* swipe::speed_controller() const {
    return get_component<player_speed_and_bend>();
}

void swipe::sound(std::string_view operation, int clip) {
    if (GameObject* o = sound_obj.get()) o->send_message(operation, OpArg{clip});
}

void swipe::show(const Handle<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->set_active(on);
}

// ---- Lanes ----

bool swipe::time_held() const {
    return world().clock().scale().held();
}

// The target is moved first and checked after: from 0 it becomes 14.5 and passes, from 14.5 it
// becomes 29 and is put back. So move_pos stays within one kLaneOffset of the middle. track_num
// follows the target at once, not the bike's arrival, and an accepted request during a slide
// simply retargets it.
void swipe::request_right(bool block) {
    if (time_held()) return;  // a press made while the game stands is dropped
    move_pos += kLaneOffset;
    if (move_pos <= kLaneOffset) {
        move_towards_right = true;
        if (block) wait_for_touch_again = true;
        track_num += 1;
        move = true;
    } else {
        move_pos -= kLaneOffset;  // refused: the target stays, a running slide goes on
    }
}

// Mirror of request_right: -14.5 is the last target accepted, and track_num goes down, so the
// lanes count 1, 2, 3 from left to right.
void swipe::request_left(bool block) {
    if (time_held()) return;
    move_pos -= kLaneOffset;
    if (move_pos >= -kLaneOffset) {
        move_towards_right = false;
        if (block) wait_for_touch_again = true;
        track_num -= 1;
        move = true;
    } else {
        move_pos += kLaneOffset;
    }
}

void swipe::move_right() {
    request_right(true);
}
void swipe::move_left() {
    request_left(true);
}
void swipe::move_right_btn() {
    request_right(false);
}
void swipe::move_left_btn() {
    request_left(false);
}

void swipe::swape_player() {
    GameObject& bike = game_object();
    Vec3 p = bike.local_position();
    float dt = world().clock().delta_time();
    // The end test comes before the step and allows half a unit: going right to 14.5, the slide
    // ends once x is 14 or more. The bike is not snapped to the target, and ending the slide is
    // what lets the next swipe through.
    bool ended = move_towards_right ? p.x >= move_pos - 0.5f : p.x <= move_pos + 0.5f;
    if (ended) {
        wait_for_touch_again = false;
        move = false;
        return;
    }
    const player_speed_and_bend* psb = speed_controller();
    // The lean is skipped while at_turn is set, but the sideways step below still runs. 315 is the
    // same angle as -45, so the two leans mirror each other.
    if (!(psb && psb->at_turn))
        if (GameObject* r = rotation_obj.get()) {
            Vec3 e = r->local_euler();
            e.z = lerp_angle(e.z, move_towards_right ? 315.0f : 45.0f, 4 * dt);
            r->set_local_euler(e);
        }
    float d = dt * float(step + step_increase_in_slow_motion);
    p.x += move_towards_right ? d : -d;
    bike.set_local_position(p);
}

// ---- The frame ----

void swipe::read_touch() {
    const InputState& in = world().input();
    if (in.touch_count() == 0) {
        can_get_new_state = true;  // a frame without touches re-arms the vertical gesture
        touch_seen_begin = false;
        return;
    }
    const Touch& t = in.touch();
    if (t.phase == TouchPhase::began) {
        // start_point stays fixed while the finger is down, so a drag already past swape_distt can
        // ask for another lane in a later moved frame, once the current slide has ended.
        start_point = t.position;
        touch_seen_begin = true;
    }
    // A touch that began before the bike watched (the one that skipped the intro) is no swipe.
    if (!touch_seen_begin || t.phase != TouchPhase::moved) return;
    end_point = t.position;
    current_swipe_dir = end_point - start_point;
    if (current_swipe_dir.length() <= swape_distt) return;
    // While time stands (a tutorial page, a pause) the gestures are seen but not acted on.
    if (time_held()) return;
    if (std::fabs(current_swipe_dir.x) > std::fabs(current_swipe_dir.y)) {
        // Horizontal; ignored while a slide started by a swipe runs.
        if (wait_for_touch_again) return;
        if (start_point.x < end_point.x)
            move_right();
        else
            move_left();
    } else {
        vertical_gesture();
    }
}

// One act per touch: the flag is spent before the saved keys are checked, and read_touch sets it
// again once no finger is down. A swipe against the running effect ends it without using a charge:
// during slow motion motion_type is -1, an upward swipe makes it 0 and calls move_normal, and a
// boost then needs a new touch.
void swipe::vertical_gesture() {
    if (!can_get_new_state) return;
    can_get_new_state = false;
    SavedStore& st = world().store();
    if (end_point.y > start_point.y) {
        // Upward swipes do nothing until the saved play_help_boost_motion is 1; the downward
        // branch waits on play_help_slow_motion in the same way.
        if (keys::read_int(st, keys::play_help_boost_motion) != 1) return;
        if (motion_type <= 0) {
            int was = motion_type;
            motion_type += 1;
            if (was == -1) {
                // The pending timer must go, or it would call move_normal a second time later.
                cancel_invoke(ops::move_normal);
                move_normal();
                return;
            }
        }
        if (keys::read_int(st, keys::boost_motion) >= 1)
            move_fast();
        else
            show_boost_hand();
    } else {
        if (keys::read_int(st, keys::play_help_slow_motion) != 1) return;
        if (motion_type >= 0) {
            int was = motion_type;
            motion_type -= 1;
            if (was == 1) {
                cancel_invoke(ops::move_normal);
                move_normal();
                return;
            }
        }
        if (keys::read_int(st, keys::slow_motion) >= 1)
            move_slow();
        else
            show_slowmotion_hand();
    }
}

// Does nothing outside an effect. The bar empties linearly in real time: one second into a boost
// with timer_speed 2.5 it stands at 1 - 1/2.5 = 0.6. An active boost pallet selects the boost bar,
// otherwise the slow-motion bar is drawn. have_shield is set again each frame while motion_type is
// 1.
void swipe::effect_step() {
    if (in_normal_state) return;
    if (motion_type == 1)
        if (auto* c = get_component<ContactFlags>()) c->have_shield = true;
    GameObject* bp = boost_motion_pallet.get();
    UiImage* bar = bp && bp->active_in_hierarchy() ? boost_motion_bar.get() : slow_motion_bar.get();
    if (bar) {
        double now = world().clock().real_time_since_startup();
        // Relative to the effect's start, so that long runs keep the bar's precision.
        bar->fill_amount = MapInterval(float(now - motion_disturbed_at), 0, timer_speed, 1, 0);
    }
}

// Each frame covers a fraction dt of the gap left, so the camera slows as it nears its target:
// with dt 0.02 and a gap of 5 it moves 0.1, then 0.098.
void swipe::ease_camera() {
    GameObject* cf = cam_follow.get();
    if (!cf) return;
    float dt = world().clock().delta_time();
    Vec3 p = cf->local_position();
    p.x = lerp(p.x, cam_new_position.x, dt);
    p.y = lerp(p.y, cam_new_position.y, dt);
    p.z = lerp(p.z, cam_new_position.z, dt);
    cf->set_local_position(p);
}

void swipe::update() {
    read_touch();
    if (move) swape_player();
    effect_step();
    ease_camera();
}

// ---- Effects ----

void swipe::move_fast() {
    // Without this guard a second call during an effect would spend another charge and restart the
    // timer.
    if (!in_normal_state) return;
    World& w = world();
    w.store().add_int(keys::boost_motion, -1);
    in_normal_state = false;
    w.clock().scale().set_rate(time_rate::boost);
    show(boost_motion_pallet, true);
    sound(ops::play_player_action_sound, race_clip::action::boost);
    sound(ops::play_game_play_commentry, race_clip::commentary::boost);
    counter_val_and_color();
    if (GameObject* o = sound_obj.get()) o->send_message(ops::play_engine_sound_normal, OpArg{0});
    cam_new_position = kCamBoost;
    // The bar is measured in real seconds against timer_speed, so that value is kept apart from
    // the delay passed to invoke.
    motion_disturbed_at = w.clock().real_time_since_startup();
    cancel_invoke(ops::move_normal);
    invoke(ops::move_normal, 5);
    timer_speed = 2.5f;
    show(nitro, true);
    if (GameObject* p = speed_up_down_panel.get()) {
        p->send_message(ops::assign_color, kTintBoost);
        p->send_message(ops::lock_transparent);
    }
    if (auto* psb = speed_controller()) psb->boost_up();
}

void swipe::move_slow() {
    if (!in_normal_state) return;
    World& w = world();
    int left = w.store().add_int(keys::slow_motion, -1);
    in_normal_state = false;
    w.clock().scale().set_rate(time_rate::slow_motion);
    show(slow_motion_pallet, true);
    sound(ops::play_player_action_sound, race_clip::action::slow_motion);
    counter_val_and_color();
    show_number(slow_motion_counter.get(), left);
    // Added to step in swape_player, so a 45 slide runs at 55 until move_normal sets this back to
    // 0.
    step_increase_in_slow_motion = 10;
    cam_new_position = kCamSlow;
    if (GameObject* p = speed_up_down_panel.get()) {
        p->send_message(ops::assign_color, kTintSlow);
        p->send_message(ops::lock_transparent);
    }
    motion_disturbed_at = w.clock().real_time_since_startup();
    cancel_invoke(ops::move_normal);
    invoke(ops::move_normal, 2.5f);
    timer_speed = 5;
    if (auto* psb = speed_controller()) psb->slow();
}

void swipe::move_normal() {
    // Read before the flag is overwritten, since the call to normal() below depends on it.
    bool effect_ran = !in_normal_state;
    in_normal_state = true;
    // The straight speed saved when an effect began comes back only when one ran: without an
    // effect the saved value is stale and would undo the laps' speed-ups.
    if (effect_ran)
        if (auto* psb = speed_controller()) psb->normal();
    world().clock().scale().set_rate(time_rate::racing);
    if (GameObject* o = sound_obj.get()) o->send_message(ops::play_engine_sound_normal, OpArg{1});
    show(nitro, false);
    cam_new_position = kCamNormal;
    step_increase_in_slow_motion = 0;
    motion_type = 0;
    if (GameObject* p = speed_up_down_panel.get()) p->send_message(ops::make_transparent);
    show(boost_motion_pallet, false);
    show(slow_motion_pallet, false);
}

// Only shows the pickup: the charge itself is not added here, so the store must already hold it
// for the counters to include it.
void swipe::got_boost_pickup() {
    show(boost_animated_obj, true);
    counter_val_and_color();
    invoke(ops::deactive, 2);
}

void swipe::got_slowmotion_pickup() {
    show(slow_motion_animated_obj, true);
    counter_val_and_color();
    invoke(ops::deactive, 2);
}

void swipe::deactive() {
    show(slow_motion_animated_obj, false);
    show(boost_animated_obj, false);
}

void swipe::counter_val_and_color() {
    SavedStore& st = world().store();
    int slow = keys::read_int(st, keys::slow_motion);
    int boost = keys::read_int(st, keys::boost_motion);
    show_number(slow_motion_counter.get(), slow);
    show_number(boost_motion_counter.get(), boost);
    Color sc = slow != 0 ? kSlowCharged : kNoCharge;
    Color bc = boost != 0 ? kBoostCharged : kNoCharge;
    if (UiText* t = slow_motion_counter.get()) t->color = sc;
    if (UiImage* i = slow_motion_image.get()) i->color = sc;
    if (UiText* t = boost_motion_counter.get()) t->color = bc;
    if (UiImage* i = boost_motion_image.get()) i->color = bc;
}

// Reschedules itself, so charges changed elsewhere in the store reach the counters at the next
// five-second call.
void swipe::get_slow_motion_boost_val() {
    counter_val_and_color();
    invoke(ops::get_slow_motion_boost_val, 5);
    SavedStore& st = world().store();
    show_number(slow_motion_counter.get(), keys::read_int(st, keys::slow_motion));
    show_number(boost_motion_counter.get(), keys::read_int(st, keys::boost_motion));
}

void swipe::show_boost_hand() {
    GameObject* hand = boost_hand.get();
    // While the hand is up, further calls return here, so the hide timer is not queued again and
    // the hand goes away on its first one.
    if (hand && hand->active_self()) return;
    show(boost_hand, true);
    SavedStore& st = world().store();
    // A stored 1 allows one spoken notice: it is cleared before the sound is sent, and later calls
    // stay silent until the key is 1 again.
    if (keys::read_int(st, keys::no_more_boost) == 1) {
        st.set_int(keys::no_more_boost, 0);
        sound(ops::play_something_got_commentry, race_clip::pickup::no_boost);
    }
    invoke(ops::disable_boost_hand, 3);
}

void swipe::show_slowmotion_hand() {
    GameObject* hand = slow_motion_hand.get();
    if (hand && hand->active_self()) return;
    show(slow_motion_hand, true);
    SavedStore& st = world().store();
    if (keys::read_int(st, keys::no_more_slowmotion) == 1) {
        st.set_int(keys::no_more_slowmotion, 0);
        sound(ops::play_something_got_commentry, race_clip::pickup::no_slow_motion);
    }
    invoke(ops::disable_slowmotion_hand, 3);
}

void swipe::disable_boost_hand() {
    show(boost_hand, false);
}
void swipe::disable_slowmotion_hand() {
    show(slow_motion_hand, false);
}

// The destination range may run downwards: effect_step passes 1 and 0 to turn elapsed time into an
// emptying bar.
float swipe::MapInterval(float val, float srcMin, float srcMax, float dstMin, float dstMax) {
    return map_interval(val, srcMin, srcMax, dstMin, dstMax);
}

}  // namespace skv
