#include "bot/bot_rider.hpp"

#include <algorithm>
#include <cmath>

#include "common/world.hpp"
#include "formats/input_script.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/race_controller.hpp"
#include "ride/fuel_tank.hpp"
#include "ride/gesture_help.hpp"
#include "ride/lane_control.hpp"
#include "ride/speed_and_lean.hpp"
#include "track/bike_contacts.hpp"

namespace skv {

namespace {

using Thing = RoadView::Thing;

// Game seconds of free road a lane needs before the rider slides into (or through) it.
constexpr float kSlideRoom = 0.45f;
// Below this, the hazard ahead in the rider's own lane is too close to stay.
constexpr float kDanger = 0.6f;
// An unshielded hazard that ends the race counts as this much nearer.
constexpr float kHurdleDread = 0.6f;
// A lane's score per game second of free road, and the bonus for staying.
constexpr float kPerSecond = 100;
constexpr float kStay = 8;
// A pickup's score per unit of its value: at the edge of sight, and twice that at hand.
constexpr float kPickupWeight = 80;
// Game seconds before a hit that no lane escapes, when a boost's shield is the way out.
constexpr float kCornered = 0.35f;
// Skill from which the rider keeps one boost charge for a shield.
constexpr float kKeepsReserve = 0.5f;
// A clear straight for a boost: free road in the lane and the path turning less than this.
constexpr float kBoostRoad = 150;
constexpr float kBoostTurn = 12;
// Dense traffic for slow motion: vehicles within sight, and lanes blocked soon.
constexpr int kDenseTraffic = 4;
constexpr float kBlockedSoon = 0.8f;
// Real frames the rider looks at an end popup before pressing its button.
constexpr int kPopupLook = 45;

float skill_in_range(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.7f;
}

}  // namespace

float BotSkill::sight() const {
    return 80 + 270 * skill_in_range(skill);
}

int BotSkill::reaction_frames() const {
    return int(std::lround(30 - 25 * skill_in_range(skill)));
}

float BotSkill::slip_chance() const {
    const float s = 1 - skill_in_range(skill);
    return 0.45f * s * s;
}

float BotSkill::greed() const {
    const float s = skill_in_range(skill);
    return 0.1f + 0.9f * s * s;
}

BotRider::BotRider(float skill, uint64_t seed)
    : skill_{skill_in_range(skill)}, random_(seed ^ 0xb07b07b07ull) {}

bool BotRider::reacted(bool condition, long& since) const {
    if (!condition) {
        since = -1;
        return false;
    }
    if (since < 0) since = frame_;
    return frame_ - since >= skill_.reaction_frames();
}

bool BotRider::press(World& world, const char* name) {
    if (!InputScript::press(world, name)) return false;
    ++counts_.presses;
    return true;
}

void BotRider::drive(World& world) {
    ++frame_;
    const bool on_road = view_.update(world, skill_.sight());
    buttons(world);
    if (!on_road || !world.input().idle()) return;
    if (tutorial(world)) return;
    if (world.clock().time_scale() <= 0) return;
    const player_speed_and_bend* rider = view_.rider();
    if (!rider || rider->current_state != player_speed_and_bend::state::alive) return;
    const colission* c = view_.contacts();
    health_ = c ? c->health : 0;
    shielded_ = c && c->have_shield;
    full_health_ = colission::full_health(world.store());
    fuel_ = view_.tank() ? view_.tank()->fuel_amount : 1;
    steer(world);
    if (world.input().idle()) effects(world);
}

void BotRider::buttons(World& world) {
    handle_canvas_while_playing* canvas = handle_canvas_while_playing::instance(world);
    if (!canvas) return;
    const bool offer =
        canvas->revive_offer_open() && keys::read_int(world.store(), keys::Revive_chance) > 0;
    if (reacted(offer, revive_since_) && press(world, "revive_button")) {
        ++counts_.revives;
        revive_since_ = -1;
    }
    const bool over = canvas->race_over();
    if (!over) {
        end_since_ = -1;
        return;
    }
    if (end_since_ < 0) end_since_ = frame_;
    if (frame_ - end_since_ < skill_.reaction_frames() + kPopupLook) return;
    if (press(world, "complete_menu_button") || press(world, "failed_menu_button")) end_since_ = -1;
}

bool BotRider::tutorial(World& world) {
    // Pages stand only while the game time stands.
    if (world.clock().time_scale() > 0) {
        page_since_ = -1;
        return false;
    }
    if (!tutorial_ || tutorial_bike_.get() != view_.bike()) {
        tutorial_ = Handle<help_boost_slowdown>(world.find_component<help_boost_slowdown>());
        tutorial_bike_ = Handle<GameObject>(view_.bike());
    }
    const help_boost_slowdown* help = tutorial_.get();
    if (!help) return false;
    int page = -1;
    for (int i = 0; i < 2; ++i)
        if (const GameObject* p = help->help_nested_cats[size_t(i)].get();
            p && p->active_in_hierarchy())
            page = i;
    if (!reacted(page >= 0, page_since_)) return page >= 0;
    world.input().queue_swipe(page == 0 ? SwipeDirection::up : SwipeDirection::down);
    ++counts_.tutorial_swipes;
    page_since_ = -1;
    return true;
}

float BotRider::pickup_value(Thing kind) const {
    switch (kind) {
        case Thing::checkpoint:
            return 3;
        case Thing::star:
            return 2.5f;
        case Thing::fuel:
            return fuel_ < 0.45f ? 3.5f : fuel_ < 0.85f ? 1 : 0;
        case Thing::health_pack:
            return health_ < full_health_ ? (health_ <= 2 ? 3 : 1.5f) : 0;
        case Thing::shield:
            return shielded_ ? 0 : 1;
        case Thing::revive:
            return 1.5f;
        case Thing::boost:
            return 1;
        case Thing::slow_motion:
            return 0.6f;
        case Thing::cash:
            return 0.4f;
        case Thing::stunt:
            return 0.3f;
        default:
            return 0;
    }
}

float BotRider::horizon() const {
    return skill_.sight() / std::max(view_.bike_speed(), 60.0f);
}

float BotRider::free_time(int lane) const {
    const RoadView::Lane& l = view_.lane(lane);
    float t = l.hazard_time;
    if (l.hazard_kind == Thing::hurdle && !shielded_) t *= kHurdleDread;
    return std::min(t, horizon());
}

float BotRider::lane_score(int lane, int current) const {
    const float sight = skill_.sight();
    const float ahead = horizon();
    const RoadView::Lane& l = view_.lane(lane);
    const float free = free_time(lane);
    float score = free * kPerSecond;
    const float greed = skill_.greed();
    const float speed = std::max(view_.bike_speed(), 60.0f);
    const float reach = lane == current ? 0 : kSlideRoom * float(std::abs(lane - current));
    for (size_t k = 0; k < RoadView::kThings; ++k) {
        const float d = l.nearest[k];
        const float t = d / speed;
        // Out of sight, met after the hazard, or too near to slide over to.
        // A shield takes one vehicle's hit: what lies beyond it counts.
        const bool through = shielded_ && l.hazard_kind == Thing::traffic;
        if (d >= sight || (t >= l.hazard_time && !through) || t < reach) continue;
        score += greed * pickup_value(Thing(k)) * kPickupWeight * (2 - t / ahead);
    }
    if (lane == current) score += kStay;
    if (std::abs(lane - current) == 2) score -= 2 * kStay;
    return score;
}

void BotRider::steer(World& world) {
    const swipe* lanes = view_.lanes();
    cornered_ = false;
    if (!lanes || lanes->sliding()) {
        plan_since_ = -1;
        return;
    }
    const int current = std::clamp(lanes->lane(), 1, RoadView::kLanes);
    const float here = free_time(current);
    int best = current;
    float best_score = lane_score(current, current);
    for (int lane = 1; lane <= RoadView::kLanes; ++lane) {
        if (lane == current) continue;
        const int via = current + (lane > current ? 1 : -1);
        // The lane slid into (and the one slid through) needs room, unless staying is worse.
        const float room = std::min(free_time(via), free_time(lane));
        const bool beside = view_.lane(via).hazard <= 0 || view_.lane(lane).hazard <= 0;
        if (beside || (room < kSlideRoom && !(here < kDanger && room > here))) continue;
        const float s = lane_score(lane, current);
        if (s > best_score) {
            best_score = s;
            best = lane;
        }
    }
    cornered_ = best == current && here < kCornered;
    if (best == current) {
        plan_since_ = -1;
        plan_lane_ = 0;
        return;
    }
    if (plan_since_ < 0 || plan_lane_ != best) {
        // A new plan: it may slip (the wrong way, or a hesitation until the road changes).
        plan_lane_ = best;
        plan_step_ = best > current ? 1 : -1;
        if (random_.value() < skill_.slip_chance()) {
            ++counts_.slips;
            const int wrong = current - plan_step_;
            plan_step_ =
                wrong >= 1 && wrong <= RoadView::kLanes && random_.value() < 0.5f ? -plan_step_ : 0;
        }
    }
    if (!reacted(true, plan_since_)) return;
    if (plan_step_ != 0) {
        world.input().queue_swipe(plan_step_ > 0 ? SwipeDirection::right : SwipeDirection::left);
        ++counts_.lane_changes;
    }
    plan_since_ = -1;
    plan_lane_ = 0;
}

void BotRider::effects(World& world) {
    const swipe* lanes = view_.lanes();
    const player_speed_and_bend* rider = view_.rider();
    if (!lanes || !rider || !lanes->in_normal() || !lanes->vertical_armed()) {
        boost_since_ = slow_since_ = -1;
        return;
    }
    SavedStore& store = world.store();
    const float sight = skill_.sight();
    const int current = std::clamp(lanes->lane(), 1, RoadView::kLanes);
    // Boost on a clear straight.
    const bool helped_boost = keys::read_int(store, keys::play_help_boost_motion) == 1;
    // Not while an objective pickup waits in another lane.
    bool wanted_elsewhere = false;
    for (int lane = 1; lane <= RoadView::kLanes; ++lane)
        if (lane != current)
            wanted_elsewhere = wanted_elsewhere ||
                               view_.lane(lane).nearest[size_t(Thing::checkpoint)] < sight ||
                               view_.lane(lane).nearest[size_t(Thing::star)] < sight;
    const bool clear = !wanted_elsewhere &&
                       view_.lane(current).hazard >= std::min(kBoostRoad, sight) &&
                       view_.lane(current).hazard_time >= horizon() && !rider->at_turn &&
                       view_.turn_ahead(kBoostRoad * 2) < kBoostTurn;
    // A good rider keeps a charge back for the shield it gives when boxed in.
    const int charges = keys::read_int(store, keys::boost_motion);
    const int reserve = skill_.skill >= kKeepsReserve ? 1 : 0;
    const bool shield_up = cornered_ && !shielded_ && charges > 0;
    if (reacted(helped_boost && ((clear && charges > reserve) || shield_up), boost_since_)) {
        world.input().queue_swipe(SwipeDirection::up);
        ++counts_.boosts;
        boost_since_ = -1;
        return;
    }
    // Slow motion in dense traffic.
    const bool helped_slow = keys::read_int(store, keys::play_help_slow_motion) == 1;
    int traffic = 0, blocked = 0;
    for (int lane = 1; lane <= RoadView::kLanes; ++lane) {
        traffic += view_.lane(lane).traffic;
        if (view_.lane(lane).hazard_time < kBlockedSoon) ++blocked;
    }
    const bool dense = traffic >= kDenseTraffic && blocked >= 2;
    if (reacted(helped_slow && dense && keys::read_int(store, keys::slow_motion) > 0,
                slow_since_)) {
        world.input().queue_swipe(SwipeDirection::down);
        ++counts_.slow_motions;
        slow_since_ = -1;
    }
}

}  // namespace skv
