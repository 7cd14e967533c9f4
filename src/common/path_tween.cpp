#include "common/path_tween.hpp"

#include <algorithm>

#include "common/game_object.hpp"

namespace skv {

namespace {
constexpr int kSamples = 64;

Vec3 catmull_rom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}
}  // namespace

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

void PathTween::build(Handle<GameObject> target, const std::vector<Vec3>& points,
                      const PathOptions& o, float value) {
    target_ = target;
    points_.assign(points.begin(), points.end());
    opt_ = o;
    value_ = value;
    time_scale_ = 1;
    anchored_ = playing_ = complete_ = false;
    elapsed_ = overflow_ = 0;
    cursor_ = ahead_cursor_ = 0;
    offset_ = {};
    int segs = segment_count();
    table_.assign(size_t(segs * kSamples + 1), 0.0f);
    float acc = 0;
    for (int sg = 0; sg < segs; ++sg) {
        Vec3 prev = segment_point(sg, 0);
        for (int k = 1; k <= kSamples; ++k) {
            Vec3 p = segment_point(sg, float(k) / kSamples);
            acc += distance(prev, p);
            table_[size_t(sg * kSamples + k)] = acc;
            prev = p;
        }
    }
    total_ = acc;
    s_ = s_start_ = 0;
    s_end_ = total_;
}

int PathTween::segment_count() const {
    int n = int(points_.size());
    if (n < 2) return 0;
    return opt_.closed ? n : n - 1;
}

Vec3 PathTween::segment_point(int seg, float t) const {
    // seg is in [0, segment_count()), so its neighbours lie at most two places outside the
    // list: a closed path wraps them by one addition or subtraction, an open one extends
    // its end stretches.
    const int n = int(points_.size());
    const Vec3* p = points_.data();
    Vec3 a, b, before, after;
    if (opt_.closed) {
        int i1 = seg + 1 < n ? seg + 1 : seg + 1 - n;
        a = p[seg];
        b = p[i1];
        if (opt_.type == PathType::linear) return a + (b - a) * t;
        int i0 = seg > 0 ? seg - 1 : n - 1;
        int i2 = i1 + 1 < n ? i1 + 1 : i1 + 1 - n;
        before = p[i0];
        after = p[i2];
    } else {
        a = p[seg];
        b = p[seg + 1];
        if (opt_.type == PathType::linear) return a + (b - a) * t;
        before = seg > 0 ? p[seg - 1] : p[0] * 2.0f - p[1];
        after = seg + 2 < n ? p[seg + 2] : p[n - 1] * 2.0f - p[n - 2];
    }
    return catmull_rom(before, a, b, after, t);
}

float PathTween::length_at_point(int index) const {
    int segs = segment_count();
    index = std::clamp(index, 0, segs);
    return table_.empty() ? 0.0f : table_[size_t(index * kSamples)];
}

Vec3 PathTween::point_at_length(float s) const {
    size_t hint = 0;
    return point_near(s, hint);
}

Vec3 PathTween::point_near(float s, size_t& hint) const {
    if (points_.empty()) return {};
    int segs = segment_count();
    if (segs == 0) return points_[0];
    s = std::clamp(s, 0.0f, total_);
    // Find the sample interval [lo, lo + 1] holding s: walk from the hint when it is close
    // (a tween moves a little each frame), else search.
    size_t last = table_.size() - 1;
    size_t lo = std::min(hint, last - 1);
    if (table_[lo] <= s && s <= table_[lo + 1]) {
    } else if (lo + 2 <= last && table_[lo + 1] <= s && s <= table_[lo + 2]) {
        ++lo;
    } else {
        auto it = std::upper_bound(table_.begin(), table_.end(), s);
        size_t hi =
            size_t(std::clamp<std::ptrdiff_t>(it - table_.begin(), 1, std::ptrdiff_t(last)));
        lo = hi - 1;
    }
    hint = lo;
    float span = table_[lo + 1] - table_[lo];
    float f = span > 1e-9f ? (s - table_[lo]) / span : 0.0f;
    int seg = int(lo) / kSamples;
    float t = (float(int(lo) % kSamples) + f) / kSamples;
    if (seg >= segs) {
        seg = segs - 1;
        t = 1;
    }
    return segment_point(seg, t);
}

void PathTween::use_partial_path(int start_index, int end_index) {
    int segs = segment_count();
    int a = start_index < 0 ? 0 : start_index;
    int b = end_index < 0 ? segs : end_index;
    float prev_end = s_end_;
    bool was_complete = complete_;
    s_start_ = length_at_point(a);
    s_end_ = std::max(s_start_, length_at_point(b));
    s_ = s_start_;
    elapsed_ = 0;
    complete_ = false;
    // A stretch that carries on where the completed one ended takes over the distance that
    // the last frame ran past the end, so that the speed holds across stretches.
    bool contiguous = std::fabs(s_start_ - prev_end) < 1e-4f ||
                      (opt_.closed && s_start_ == 0 && std::fabs(prev_end - total_) < 1e-4f);
    if (was_complete && contiguous && overflow_ > 0 && opt_.speed_based) {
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
        float duration = total_ > 0 ? value_ * stretch / total_ : 0;
        elapsed_ += d;
        float f = duration > 0 ? elapsed_ / duration : 1;
        s_ = s_start_ + apply_ease(opt_.ease, f) * stretch;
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
    if (opt_.relative && !points_.empty())
        offset_ = (opt_.local ? target.local_position() : target.position()) - points_[0];
}

void PathTween::apply(GameObject& target) {
    Vec3 here = point_near(s_, cursor_);
    Vec3 p = here + offset_;
    Vec3 cur = opt_.local ? target.local_position() : target.position();
    for (int a = 0; a < 3; ++a)
        if (opt_.lock_position & (1 << a)) p[a] = cur[a];
    if (opt_.local)
        target.set_local_position(p);
    else
        target.set_position(p);
    if (!opt_.orient) return;
    float ahead = std::max(opt_.look_ahead * total_, 0.01f);
    Vec3 dir;
    if (opt_.closed) {
        float s2 = s_ + ahead;
        if (s2 > total_) s2 -= total_;
        dir = point_near(s2, ahead_cursor_) - here;
    } else if (s_ + ahead <= total_) {
        dir = point_near(s_ + ahead, ahead_cursor_) - here;
    } else {
        dir = here - point_near(std::max(0.0f, s_ - ahead), ahead_cursor_);
    }
    if (dir.length_sq() < 1e-12f) return;
    float horiz = std::sqrt(dir.x * dir.x + dir.z * dir.z);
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
