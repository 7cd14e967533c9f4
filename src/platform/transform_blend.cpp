/*
 * Blends stored transforms toward the ones the caller passes in, for frames that fall between two
 * world steps. begin_step() makes the latest record the previous one, then keep() and
 * keep_camera() fill the new one. begin_frame() fixes the blend factor and rewinds the cursor,
 * after which model() and camera() look things up in the previous record. Where there is nothing
 * to blend from (another world, an unknown id, a jump), the latest transform comes back unchanged.
 */
#include "platform/transform_blend.hpp"

#include <cstring>
#include <utility>

namespace skv {

namespace {

// A world matrix taken apart: translation, rotation, scale (x negative when it mirrors).
struct Trs {
    Vec3 t, s;
    Quat r;
};

Vec3 column(const Mat4& m, int c) {
    return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]};
}

// False for a matrix that flattens an axis away.
bool take_apart(const Mat4& m, Trs& out) {
    Vec3 x = column(m, 0), y = column(m, 1), z = column(m, 2);
    float sx = x.length(), sy = y.length(), sz = z.length();
    if (sx < 1e-6f || sy < 1e-6f || sz < 1e-6f) return false;
    // A negative triple product means mirrored axes, which no quaternion can hold, so the sign
    // goes into the x scale. For scales (2, 3, -4) without a turn, sx becomes -2 and what is left
    // is a half turn about y.
    if (dot(cross(x, y), z) < 0) sx = -sx;
    x = x / sx;
    y = y / sy;
    z = z / sz;
    // The rotation's columns are the turned axes: r(row, col).
    const float r00 = x.x, r10 = x.y, r20 = x.z, r01 = y.x, r11 = y.y, r21 = y.z, r02 = z.x,
                r12 = z.y, r22 = z.z;
    const float trace = r00 + r11 + r22;
    Quat q;
    // The branches keep the divisor s well away from zero: it is four times w here, and four times
    // the largest of x, y and z in the others.
    if (trace > 0) {
        float s = std::sqrt(trace + 1) * 2;
        q = {(r21 - r12) / s, (r02 - r20) / s, (r10 - r01) / s, s * 0.25f};
    } else if (r00 > r11 && r00 > r22) {
        float s = std::sqrt(1 + r00 - r11 - r22) * 2;
        q = {s * 0.25f, (r01 + r10) / s, (r02 + r20) / s, (r21 - r12) / s};
    } else if (r11 > r22) {
        float s = std::sqrt(1 + r11 - r00 - r22) * 2;
        q = {(r01 + r10) / s, s * 0.25f, (r12 + r21) / s, (r02 - r20) / s};
    } else {
        float s = std::sqrt(1 + r22 - r00 - r11) * 2;
        q = {(r02 + r20) / s, (r12 + r21) / s, s * 0.25f, (r10 - r01) / s};
    }
    out = {{m.m[12], m.m[13], m.m[14]}, {sx, sy, sz}, q};
    return true;
}

float quat_dot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Along the shorter way, normalised; false for a turn that counts as a jump.
bool blend_turn(const Quat& from, const Quat& to, float t, Quat& out) {
    // A quaternion and its negative are the same turn, so k flips `from` when the dot is negative.
    // The dot is the cosine of half the angle between the two, which makes the 0.7071 limit a turn
    // of 90 degrees.
    float d = quat_dot(from, to);
    const float k = d < 0 ? -1.0f : 1.0f;
    if (d * k < TransformBlend::kJumpTurnCos) return false;
    Quat q{from.x * k * (1 - t) + to.x * t, from.y * k * (1 - t) + to.y * t,
           from.z * k * (1 - t) + to.z * t, from.w * k * (1 - t) + to.w * t};
    const float n = std::sqrt(quat_dot(q, q));
    if (!(n > 1e-6f)) return false;
    out = {q.x / n, q.y / n, q.z / n, q.w / n};
    return true;
}

bool same_pose(Vec3 pa, const Quat& ra, Vec3 pb, const Quat& rb) {
    return pa == pb && ra.x == rb.x && ra.y == rb.y && ra.z == rb.z && ra.w == rb.w;
}

bool jumped(Vec3 from, Vec3 to) {
    // The negated <= makes a NaN distance count as a jump too.
    return !((to - from).length_sq() <=
             TransformBlend::kJumpDistance * TransformBlend::kJumpDistance);
}

}  // namespace

void TransformBlend::begin_step(const void* world) {
    // Dropping the other world's record before the swap leaves previous_ empty, so a new world's
    // first step has nothing to blend from.
    if (world != world_) {
        world_ = world;
        latest_.clear();
        latest_camera_ = {};
    }
    std::swap(previous_, latest_);
    latest_.clear();
    previous_camera_ = latest_camera_;
    latest_camera_ = {};
}

void TransformBlend::keep_camera(uint64_t id, Vec3 position, const Quat& rotation) {
    latest_camera_ = {id, position, rotation, true};
}

void TransformBlend::begin_frame(const void* world, float alpha) {
    alpha_ = clamp01(alpha);
    blending_ = alpha_ < 1 && world == world_ && world_;
    cursor_ = 0;
}

Mat4 TransformBlend::model(uint64_t id, const Mat4& latest) {
    if (!blending_) return latest;
    while (cursor_ < previous_.size() && previous_[cursor_].id < id) ++cursor_;
    // With ids 3, 5 and 9 kept, asking for 7 moves the cursor to 9 and returns `latest`; 9 still
    // matches afterwards, but 5 no longer would.
    if (cursor_ == previous_.size() || previous_[cursor_].id != id) return latest;
    return blend(previous_[cursor_].model, latest, alpha_);
}

void TransformBlend::camera(uint64_t id, Vec3& position, Quat& rotation) const {
    if (!blending_ || !previous_camera_.set || previous_camera_.id != id) return;
    blend_pose(previous_camera_.position, previous_camera_.rotation, position, rotation, alpha_);
}

Mat4 TransformBlend::blend(const Mat4& from, const Mat4& to, float t) {
    if (!(t < 1) || std::memcmp(from.m, to.m, sizeof to.m) == 0) return to;
    t = clamp01(t);
    if (jumped(column(from, 3), column(to, 3))) return to;
    // The first 12 floats are the three axis columns; when they match bit for bit, taking the
    // matrices apart is skipped.
    if (std::memcmp(from.m, to.m, 12 * sizeof(float)) == 0) {
        // Moved without a turn or a change of scale: only the position blends.
        Mat4 out = to;
        for (int i = 12; i < 15; ++i) out.m[i] = from.m[i] + (to.m[i] - from.m[i]) * t;
        return out;
    }
    Trs a, b;
    if (!take_apart(from, a) || !take_apart(to, b)) {
        // A flattened axis: no rotation to follow, the entries move straight.
        Mat4 out;
        for (int i = 0; i < 16; ++i) out.m[i] = from.m[i] + (to.m[i] - from.m[i]) * t;
        return out;
    }
    // Blending the x scale from 1 to -1 would squash the object flat on the way.
    if ((a.s.x < 0) != (b.s.x < 0)) return to;  // a mirroring flips at once
    Quat r;
    if (!blend_turn(a.r, b.r, t, r)) return to;
    return Mat4::trs(a.t + (b.t - a.t) * t, r, a.s + (b.s - a.s) * t);
}

void TransformBlend::blend_pose(Vec3 from_p, const Quat& from_r, Vec3& p, Quat& r, float t) {
    if (!(t < 1) || jumped(from_p, p)) return;
    if (same_pose(from_p, from_r, p, r)) return;
    t = clamp01(t);
    Quat turned;
    // p is written only after the turn is accepted, so a refused one leaves the latest position
    // and rotation together.
    if (!blend_turn(from_r, r, t, turned)) return;
    p = from_p + (p - from_p) * t;
    r = turned;
}

}  // namespace skv
