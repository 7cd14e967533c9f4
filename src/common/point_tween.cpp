/*
 * Moves an object in a straight line to a fixed point, with an optional turn toward it. The first
 * advance calls begin, which captures the start and derives the duration; each frame then
 * interpolates from that start by total elapsed time, so position errors do not build up. The
 * operation names are only stored here; the Result tells the caller what happened.
 */
#include "common/point_tween.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include "common/game_object.hpp"

namespace skv {

void PointTween::build(Handle<GameObject> target, Vec3 to, const PointOptions& o, float value) {
    target_ = std::move(target);
    to_ = to;
    ease_ = o.ease;
    speed_based_ = o.speed_based;
    orient_ = o.orient;
    turn_time_ = o.turn_time > 0 ? o.turn_time : 0;
    value_ = value;
    duration_ = elapsed_ = 0;
    time_scale_ = 1;
    begun_ = complete_ = turns_ = false;
    playing_ = true;
    on_update_.assign(o.on_update);
    on_complete_.assign(o.on_complete);
}

void PointTween::begin(GameObject& t) {
    begun_ = true;
    from_ = t.position();
    float dist = distance(from_, to_);
    // 10 units at speed 4 take 2.5 seconds; an infinite duration keeps f at 0.
    if (speed_based_)  // no speed: the object stays where it is
        duration_ = value_ > 0 ? dist / value_ : std::numeric_limits<float>::infinity();
    else
        duration_ = value_ > 0 ? value_ : 0;
    if (!orient_) return;
    Vec3 dir = to_ - from_;
    if (dir.length_sq() < 1e-12f) return;
    float horiz = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    euler_from_ = t.euler();
    euler_to_ = {wrap_degrees(-std::atan2(dir.y, horiz) * kRad2Deg),
                 wrap_degrees(std::atan2(dir.x, dir.z) * kRad2Deg), euler_from_.z};
    turns_ = true;
}

PointTween::Result PointTween::advance(float dt) {
    GameObject* t = target_.get();
    if (!t) return Result::gone;
    // A finished move reads as moving, so arrived is returned once, by the completing call.
    if (!playing_ || complete_) return Result::moving;
    if (!begun_) begin(*t);
    elapsed_ += dt * time_scale_;
    float f = duration_ > 0 ? elapsed_ / duration_ : 1;
    // Frame times summed in float fall a hair short of a whole duration: that is arrival.
    if (f >= 1 - 1e-5f) {
        f = 1;
        complete_ = true;
        playing_ = false;
    }
    float e = apply_ease(ease_, f);
    t->set_position(f >= 1 ? to_ : from_ + (to_ - from_) * e);
    if (turns_) {
        // The turn runs on its own time and is not eased: with turn_time_ 0.5 it is half done at
        // 0.25 seconds.
        float k = turn_time_ > 0 ? elapsed_ / turn_time_ : 1;
        if (k >= 1) {
            k = 1;
            turns_ = false;  // the turn is done; later frames leave the rotation alone
        }
        t->set_euler({lerp_angle(euler_from_.x, euler_to_.x, k),
                      lerp_angle(euler_from_.y, euler_to_.y, k), euler_from_.z});
    }
    return complete_ ? Result::arrived : Result::moving;
}

}  // namespace skv
