/*
 * Carries an object along a shared path, with progress measured in arc length. build binds target,
 * geometry and options and leaves the tween paused; use_partial_path picks a stretch; advance
 * turns frame time into the distance s_, and apply turns s_ into a position and facing. The offset
 * is fixed once, before the first apply, and holds for later stretches until the next build.
 */
#include "common/path_tween.hpp"

#include <algorithm>
#include <utility>

#include "common/game_object.hpp"

namespace skv {

// Clamps first, so callers may pass elapsed over duration beyond 1. The halves of an in-out curve
// meet at 0.5: in_out_quad gives 2 * 0.25 = 0.5 and, from the other side, -1 + 3 * 0.5 = 0.5.
float apply_ease(Ease e, float t) {
    t = clamp01(t);
    switch (e) {
        case Ease::linear:
            return t;
        case Ease::in_quad:
            return t * t;
        case Ease::out_quad:
            return t * (2 - t);
        case Ease::in_out_quad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::in_cubic:
            return t * t * t;
        case Ease::out_cubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::in_out_cubic:
            return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::in_out_sine:
            return 0.5f * (1 - std::cos(kPi * t));
    }
    return t;
}

void PathTween::build(Handle<GameObject> target, std::shared_ptr<const PathGeometry> geometry,
                      const PathOptions& o, float value) {
    target_ = std::move(target);
    // A null geometry becomes an empty path, so the other methods can dereference geo_ untested
    // until release drops it.
    geo_ = geometry ? std::move(geometry) : std::make_shared<const PathGeometry>();
    opt_ = o;
    opt_.type = geo_->type();
    opt_.closed = geo_->closed();
    value_ = value;
    time_scale_ = 1;
    anchored_ = playing_ = complete_ = false;
    elapsed_ = overflow_ = 0;
    cursor_ = ahead_cursor_ = 0;
    offset_ = {};
    s_ = s_start_ = 0;
    s_end_ = geo_->total_length();
}

void PathTween::use_partial_path(int start_index, int end_index) {
    int segs = geo_->segment_count();
    int a = start_index < 0 ? 0 : start_index;
    int b = end_index < 0 ? segs : end_index;
    // Read before both are overwritten below: the test for a continued stretch needs the old end
    // and completion.
    float prev_end = s_end_;
    bool was_complete = complete_;
    s_start_ = geo_->length_at_point(a);
    s_end_ = std::max(s_start_, geo_->length_at_point(b));
    s_ = s_start_;
    elapsed_ = 0;
    complete_ = false;
    // A stretch that carries on where the completed one ended takes over the distance that
    // the last frame ran past the end, so that the speed holds across stretches.
    bool contiguous =
        std::fabs(s_start_ - prev_end) < 1e-4f ||
        (opt_.closed && s_start_ == 0 && std::fabs(prev_end - geo_->total_length()) < 1e-4f);
    if (was_complete && contiguous && overflow_ > 0 && opt_.speed_based) {
        // If the last stretch ended at 10 and its frame reached 10.3, the new one starts at 10.3.
        // A stretch no longer than the surplus completes right here, and the rest is dropped.
        s_ = std::min(s_start_ + overflow_, s_end_);
        if (s_ >= s_end_) complete_ = true, playing_ = false;
    }
    overflow_ = 0;
    if (GameObject* t = target_.get()) {
        if (!anchored_) {
            anchored_ = true;
            anchor(*t);
        }
        apply(*t);
    }
}

bool PathTween::advance(float dt) {
    GameObject* t = target_.get();
    if (!t) return false;
    if (!playing_ || complete_) return true;
    if (!anchored_) {
        anchored_ = true;
        anchor(*t);
    }
    float d = dt * time_scale_;
    float stretch = s_end_ - s_start_;
    if (opt_.speed_based) {
        s_ += value_ * d;
    } else {
        float total = geo_->total_length();
        // The value is the time for the whole path, and a stretch gets its share by length: 4
        // seconds with 5 of 20 units gives 1 second.
        float duration = total > 0 ? value_ * stretch / total : 0;
        elapsed_ += d;
        float f = duration > 0 ? elapsed_ / duration : 1;
        s_ = s_start_ + apply_ease(opt_.ease, f) * stretch;
        // Set exactly, since rounding in the sum could leave s_ just short of the end and miss
        // completion.
        if (f >= 1) s_ = s_end_;
    }
    if (s_ >= s_end_) {
        overflow_ = s_ - s_end_;
        s_ = s_end_;
        complete_ = true;
        playing_ = false;
    }
    apply(*t);
    return true;
}

void PathTween::anchor(GameObject& target) {
    // The path is laid from the object's position when the tween starts: its first point
    // goes where the object stands.
    const std::vector<Vec3>& points = geo_->points();
    if (opt_.relative && !points.empty())
        offset_ = (opt_.local ? target.local_position() : target.position()) - points[0];
}

void PathTween::apply(GameObject& target) {
    const PathGeometry& g = *geo_;
    const float total = g.total_length();
    // Kept without the offset because the look-ahead points lack it too, so their difference is
    // the path's own direction.
    Vec3 here = g.point_near(s_, cursor_);
    Vec3 p = here + offset_;
    Vec3 cur = opt_.local ? target.local_position() : target.position();
    for (int a = 0; a < 3; ++a)
        if (opt_.lock_position & (1 << a)) p[a] = cur[a];
    if (opt_.local)
        target.set_local_position(p);
    else
        target.set_position(p);
    if (!opt_.orient) return;
    // The floor keeps a zero look_ahead from comparing a point with itself.
    float ahead = std::max(opt_.look_ahead * total, 0.01f);
    Vec3 dir;
    if (opt_.closed) {
        float s2 = s_ + ahead;
        if (s2 > total) s2 -= total;
        dir = g.point_near(s2, ahead_cursor_) - here;
    } else if (s_ + ahead <= total) {
        dir = g.point_near(s_ + ahead, ahead_cursor_) - here;
    } else {
        dir = here - g.point_near(std::max(0.0f, s_ - ahead), ahead_cursor_);
    }
    if (dir.length_sq() < 1e-12f) return;
    float horiz = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    // Pitch is negated, so climbing gives a negative angle before wrapping: direction (0, 1, 1)
    // gives pitch -45 and yaw 0.
    Vec3 e{wrap_degrees(-std::atan2(dir.y, horiz) * kRad2Deg),
           wrap_degrees(std::atan2(dir.x, dir.z) * kRad2Deg), 0};
    if (opt_.lock_rotation) {
        Vec3 old = opt_.local ? target.local_euler() : target.euler();
        for (int a = 0; a < 3; ++a)
            if (opt_.lock_rotation & (1 << a)) e[a] = old[a];
    }
    if (opt_.local)
        target.set_local_euler(e);
    else
        target.set_euler(e);
}

}  // namespace skv
