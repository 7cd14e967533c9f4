/*
 * Turns the bike's trigger contacts into changes of health, shield, saved counters and score, with
 * sounds, rider clips and logged events. Contacts count once get_health_bar has armed the
 * component, and are ignored while death or lap_complete_flag is set. on_trigger_enter sends a
 * tagged object to contact and an object two levels below a "Traffic" group to traffic; fatal hits
 * from either meet in die. retrive clears the death state again. Timed endings, such as hiding a
 * banner or going back to the running clip, are invoked by operation name through the ops table.
 */
#include "track/bike_contacts.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/animation.hpp"
#include "common/box_collider.hpp"
#include "common/world.hpp"
#include "progress/bike_table.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"
#include "ride/fuel_tank.hpp"
#include "ride/lane_control.hpp"
#include "ride/sound_clips.hpp"
#include "ride/speed_and_lean.hpp"
#include "track/health_segments.hpp"
#include "track/traffic_lean.hpp"

namespace skv {

namespace {

// The values index both kTags and pickups_, so the order must match kTags entry for entry: "Fuel"
// is kTags[5] and fuel is 5. A new tag needs its row at the same position.
enum Row {
    revive,
    stunt,
    boost,
    slow_motion,
    check_point,
    fuel,
    shield_row,
    health_pack,
    star,
    hurdle,
    cash
};

}  // namespace

// invoke is given operation names instead of function pointers, so a method this class schedules
// needs its entry here. The table is static and so outlives the call.
OpTable colission::ops() const {
    static constexpr OpEntry table[] = {
        op<&colission::get_health_bar>(ops::get_health_bar),
        op<&colission::stable_again>(ops::stable_again),
        op<&colission::DisableStarParticle>(ops::DisableStarParticle),
        op<&colission::deactive_fuel_from_canvas>(ops::deactive_fuel_from_canvas),
        op<&colission::deactive_Stunt_score>(ops::deactive_Stunt_score),
        op<&colission::play_retrive_anim>(ops::play_retrive_anim),
        op<&colission::retrive>(ops::retrive),
    };
    return table;
}

int colission::full_health(const SavedStore& store) {
    return bikes::saved_full_health(store);
}

// Finds the counter by the tag's position in kTags. A tag that is not listed gives 0, the same as
// one not yet picked up.
int colission::pickups(std::string_view tag) const {
    for (size_t i = 0; i < kTags.size(); ++i)
        if (kTags[i] == tag) return pickups_[i];
    return 0;
}

// Loads the run's health from the saved full health and clears the flags. armed_ is left alone,
// because contacts wait for get_health_bar.
void colission::on_start() {
    if (GameObject* p = StartParticle.get()) p->set_active(false);
    health = full_health(world().store());
    have_shield = death = lap_complete_flag = false;
    death_known_ = false;
    game_play_sound = world().find_with_tag("Sound");
    if (!game_play_sound)
        world().log().error(
            "colission: no object tagged 'Sound' in the scene; pickups play no sound");
    if (!anim_obj) world().log().error("colission: no anim_obj; the rider plays no clips");
}

// Reports a death that another component signalled by setting the flag. Comparing with the last
// seen value gives one event per change from false to true, and die sets death_known_ itself so
// that its deaths are not logged again here.
void colission::update() {
    // The speed controller takes the rider down when the tank runs dry.
    if (death && !death_known_) {
        Vec3 at = game_object().position();
        world().event("death").text("cause", "fuel").number("x", at.x).number("z", at.z);
    }
    death_known_ = death;
}

// The bar has to be active before this call, since health_pallet is looked up here and not again
// on each hit. Contacts are armed even when no bar is found; bar() then gives null and health is
// still counted.
void colission::get_health_bar() {
    health_pallet = world().find_with_tag("Health");
    armed_ = true;
    if (!health_pallet)
        world().log().error(
            "colission: no active object tagged 'Health'; hits are not shown on a health bar");
}

// Scheduled by react and retrive for the length of their clip, so the rider goes back to running
// once it has played.
void colission::stable_again() {
    rider_clip("slow_run");
}

void colission::DisableStarParticle() {
    if (GameObject* p = StartParticle.get()) p->set_active(false);
}

void colission::deactive_fuel_from_canvas() {
    if (GameObject* f = fuel_from_canvas.get()) f->set_active(false);
}

void colission::deactive_Stunt_score() {
    if (GameObject* s = score_of_stunt.get()) s->set_active(false);
}

// Only picks the clip: fuel above 0 plays back_to_bike at 1.5 times speed, while an empty tank or
// a parent without fueling plays stop_run. The death state is left for retrive to clear.
void colission::play_retrive_anim() {
    fueling* t = tank();
    if (t && t->fuel_amount > 0) {
        if (Animation* a = rider()) a->set_clip_speed("back_to_bike", 1.5f);
        rider_clip("back_to_bike");
    } else {
        rider_clip("stop_run");
    }
}

// Brings the run back after a death with a full bar, full health and a tank of 1. death_known_ is
// cleared together with death so that update can report the next one.
void colission::retrive() {
    rider_clip("start_run");
    if (deaactive_health_patch* b = bar()) b->reset_health();
    death = false;
    death_known_ = false;
    health = full_health(world().store());
    if (fueling* t = tank()) {
        t->fuel_amount = 1;
        t->set_enabled(true);
    }
    if (auto* p = get_component<player_speed_and_bend>()) p->alive_again();
    if (auto* box = get_component<BoxCollider>()) box->is_trigger = true;
    Animation* a = rider();
    invoke(ops::stable_again, a ? a->length("start_run") : 0);
    world().event("revive").integer("health", health);
}

// The event is logged before the early return, so ignored contacts show up in it too. The first
// matching tag wins, and traffic is tried only when no tag matches.
void colission::on_trigger_enter(GameObject& obj) {
    bool ignored = !armed_ || lap_complete_flag || death;
    world().event("contact").text("tag", obj.tag()).flag("ignored", ignored);
    if (ignored) return;
    for (size_t i = 0; i < kTags.size(); ++i)
        if (obj.compare_tag(kTags[i])) {
            contact(obj, int(i));
            return;
        }
    // Traffic is recognised by the tag of the group two levels up, not by the object's own tag.
    // Without a parent or grandparent nothing more happens.
    GameObject* vehicle = obj.parent();
    GameObject* group = vehicle ? vehicle->parent() : nullptr;
    if (group && group->compare_tag("Traffic")) traffic(obj);
}

// Rows that break out of the switch are counted after it. Fuel and hurdle count themselves and
// return, and a health pack refused at full health returns uncounted.
void colission::contact(GameObject& obj, int row) {
    SavedStore& store = world().store();
    switch (row) {
        case revive:
            remove_pickup(obj);
            store.add_int(keys::Revive_chance, 1);
            pickup_sound(game_play_sound, race_clip::pickup::revive_token);
            break;
        case stunt: {
            // The stunt's parent is switched off, not destroyed as remove_pickup would do, and the
            // generator is then told to reset its position.
            if (GameObject* ramp = obj.parent()) ramp->set_active(false);
            show_for(score_of_stunt, ops::deactive_Stunt_score, kStuntBanner);
            store.add_int(keys::Score, kStuntScore);
            static constexpr std::string_view clips[] = {"stunt 2", "stunt 4", "stunt 5"};
            // Both bounds are included, so 0, 1 and 2 choose among the three clips; the upper
            // bound must follow the array if clips are added.
            react(clips[world().random().range_int(0, 2)]);
            if (GameObject* gen = contract_object("stunt_generator", 1u << 0))
                gen->send_message(ops::reset_position);
            pickup_sound(game_play_sound, race_clip::pickup::stunt);
            break;
        }
        case boost:
            remove_pickup(obj);
            store.add_int(keys::boost_motion, 1);
            pickup_sound(game_play_sound, race_clip::pickup::charge);
            if (auto* s = get_component<swipe>()) s->got_boost_pickup();
            store.set_int(keys::no_more_boost, 1);
            break;
        case slow_motion:
            remove_pickup(obj);
            store.add_int(keys::slow_motion, 1);
            pickup_sound(game_play_sound, race_clip::pickup::charge);
            if (auto* s = get_component<swipe>()) s->got_slowmotion_pickup();
            store.set_int(keys::no_more_slowmotion, 1);
            break;
        case check_point:
            remove_pickup(obj);
            if (GameObject* gen = contract_object("create_check_point", 1u << 1))
                gen->send_message(ops::got_Check_point);
            pickup_sound(game_play_sound, race_clip::pickup::checkpoint);
            break;
        case fuel: {
            // A tank at 1 or more takes no fuel, but the pickup is still counted below.
            if (fueling* t = tank(); t && t->fuel_amount < 1.0f) t->fuel_amount += kFuelStep;
            count(row, obj);
            GameObject* banner = fuel_from_canvas.get();
            // While the banner is still up from an earlier pickup, the new fuel is added and
            // counted, but the clip, sound and timer are not started again.
            if (!banner || banner->active_self()) return;
            banner->set_active(true);
            // Stays 0 for a banner without an Animation, so its hiding is then scheduled with no
            // delay.
            float length = 0;
            if (auto* a = banner->get_component<Animation>()) {
                a->play("fueling");
                a->set_time("fueling", 0);
                length = a->length("fueling");
            }
            pickup_sound(play_death_sound_obj, race_clip::pickup::fuel);
            invoke(ops::deactive_fuel_from_canvas, length);
            return;
        }
        case shield_row:
            remove_pickup(obj);
            have_shield = true;
            if (GameObject* s = shield.get()) s->set_active(true);
            pickup_sound(play_death_sound_obj, race_clip::pickup::shield);
            break;
        case health_pack: {
            // Packs never lift health above the bike's full health.
            if (health >= full_health(store)) return;
            remove_pickup(obj);
            if (GameObject* h = world().find_with_tag("Health"))
                if (auto* b = h->get_component<deaactive_health_patch>()) b->inc_health();
            ++health;
            pickup_sound(play_death_sound_obj, race_clip::pickup::health);
            break;
        }
        case star:
            remove_pickup(obj);
            if (GameObject* stars = contract_object("Stars", 1u << 2))
                stars->send_message(ops::got_Star);
            pickup_sound(play_death_sound_obj, race_clip::pickup::star);
            show_for(StartParticle, ops::DisableStarParticle, kStarEffect);
            break;
        case cash:
            remove_pickup(obj);
            // cash_obj maps got_Check_point to its own count, so the operation name used for
            // checkpoints reaches a different counter here.
            if (GameObject* gen = contract_object("cash_obj", 1u << 3))
                gen->send_message(ops::got_Check_point);
            store.add_int(keys::Score, kCashScore);
            pickup_sound(game_play_sound, race_clip::pickup::checkpoint);
            break;
        case hurdle: {
            // A shield takes the whole hit and is used up, leaving health as it was. Without one
            // the hurdle is fatal whatever health is left.
            bool shielded = have_shield;
            world().event("hurdle_hit").flag("shield", shielded);
            count(row, obj);
            if (shielded) {
                action_sound(race_clip::action::hit);
                vibrate();
                lose_shield();
                return;
            }
            vibrate();
            health = 0;
            if (deaactive_health_patch* b = bar()) b->dec_health_complete();
            action_sound(race_clip::action::crash);
            die("hurdle");
            return;
        }
        default:
            return;
    }
    count(row, obj);
}

// A shield absorbs one hit, and the early return leaves both health and the vehicle's steering
// untouched. Without it one point goes: health 3 becomes 2 and the rider plays "dangle", while 1
// becomes 0 and die runs.
void colission::traffic(GameObject& obj) {
    ++traffic_hits_;
    if (have_shield) {
        if (GameObject* s = shield.get()) s->set_active(false);
        vibrate();
        have_shield = false;
        world().event("shield_lost");
        world().event("traffic_hit").flag("shield", true).integer("health", health);
        return;
    }
    vibrate();
    health = std::max(health - 1, 0);
    if (deaactive_health_patch* b = bar()) b->dec_health_by_one();
    world().event("traffic_hit").flag("shield", false).integer("health", health);
    bool dies = health < 1;
    if (dies) {
        action_sound(race_clip::action::crash);
        die("traffic");
    } else {
        action_sound(race_clip::action::hit);
        react("dangle");
    }
    // Both rider kinds show the crash and are dressed again.
    Component* steering = obj.get_component<TrafficLean>();
    // Objects without a TrafficLean are finished here. The others have it disabled, their local
    // rotation set to zero and the "heavy" child's death clip played.
    if (!steering) return;
    steering->set_enabled(false);
    obj.set_local_euler({0, 0, 0});
    if (GameObject* heavy = obj.find("heavy"))
        if (auto* a = heavy->get_component<Animation>()) a->play("death");
    // Only a hit the rider survives sends invoked_func to the vehicle.
    if (!dies)
        if (GameObject* vehicle = obj.parent()) vehicle->send_message(ops::invoked_func);
}

// Common end of hurdle and traffic deaths. Setting death_known_ along with death keeps update from
// logging a second event with the cause "fuel".
void colission::die(std::string_view cause) {
    death = true;
    death_known_ = true;
    rider_clip("death");
    // A stable_again still pending from an earlier reaction would replace the death clip with
    // slow_run.
    cancel_invoke(ops::stable_again);
    if (auto* p = get_component<player_speed_and_bend>()) p->death();
    Vec3 at = game_object().position();
    world().event("death").text("cause", cause).number("x", at.x).number("z", at.z);
}

void colission::rider_clip(std::string_view clip) {
    Animation* a = rider();
    if (!a) return;
    if (a->current() == clip && a->is_playing())
        a->set_time(clip, 0);  // the same reaction again starts over
    else
        a->cross_fade(clip, kFade);
}

// Cancelling first leaves one pending return to slow_run. With 2-second clips started 1.5 seconds
// apart, the first timer would otherwise cut the second clip after half a second. Without a rider
// the delay is 0.
void colission::react(std::string_view clip) {
    rider_clip(clip);
    cancel_invoke(ops::stable_again);
    Animation* a = rider();
    invoke(ops::stable_again, a ? a->length(clip) : 0);
}

void colission::vibrate() {
    world().device().vibrate(kVibrateMs);
    world().event("vibrate").integer("ms", kVibrateMs);
}

void colission::lose_shield() {
    have_shield = false;
    if (GameObject* s = shield.get()) s->set_active(false);
    world().event("shield_lost");
}

// Destroys the parent where there is one, so that the whole pickup goes and not just the part that
// was touched.
void colission::remove_pickup(GameObject& obj) {
    world().destroy(obj.parent() ? *obj.parent() : obj);
}

// Hurdles share the counters but send no pickup event, since contact logs hurdle_hit for them.
void colission::count(int row, GameObject& obj) {
    ++pickups_[size_t(row)];
    if (row != hurdle) world().event("pickup").text("tag", obj.tag()).integer("lane", lane());
}

void colission::pickup_sound(const Handle<GameObject>& on, int clip) {
    if (GameObject* o = on.get()) o->send_message(ops::play_something_got_commentry, OpArg{clip});
}

void colission::action_sound(int clip) {
    if (GameObject* o = play_death_sound_obj.get())
        o->send_message(ops::play_player_action_sound, OpArg{clip});
}

// The named operation ends the show, so the caller must pair it with the object it hides. It is
// scheduled even when the handle is empty.
void colission::show_for(const Handle<GameObject>& o, std::string_view call, float seconds) {
    if (GameObject* g = o.get()) g->set_active(true);
    invoke(call, seconds);
}

// Searches again on each call, so an object that appears later is still found. Each name needs its
// own bit: two names sharing one would silence the second name's error.
GameObject* colission::contract_object(std::string_view name, unsigned bit) {
    if (GameObject* o = world().find(name)) return o;
    if (!(missing_logged_ & bit)) {
        missing_logged_ |= bit;
        world().log().error("colission: no object named '" + std::string(name) +
                            "' in the scene; its pickups have no effect there");
    }
    return nullptr;
}

deaactive_health_patch* colission::bar() const {
    GameObject* b = health_pallet.get();
    return b ? b->get_component<deaactive_health_patch>() : nullptr;
}

// The tank is looked for on this object's parent, so callers must be ready for null when there is
// no parent or it has no fueling.
fueling* colission::tank() const {
    GameObject* p = game_object().parent();
    return p ? p->get_component<fueling>() : nullptr;
}

Animation* colission::rider() const {
    GameObject* a = anim_obj.get();
    return a ? a->get_component<Animation>() : nullptr;
}

// The borders lie half a lane offset either side of the middle. With an offset of 4, x = -3 gives
// 1, x = 1 gives 2 and x = 3 gives 3.
int colission::lane() const {
    float x = game_object().local_position().x;
    return x < -swipe::kLaneOffset * 0.5f ? 1 : x > swipe::kLaneOffset * 0.5f ? 3 : 2;
}

}  // namespace skv
