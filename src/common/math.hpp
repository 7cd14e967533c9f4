#pragma once
// Small vector math and the shared interpolation helpers.

#include <algorithm>
#include <cmath>

namespace skv {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float length_sq() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

constexpr float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}

// Rotation as a unit quaternion.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    static Quat axis_angle(Vec3 axis, float degrees);
    // Euler angles in degrees, applied roll (z), then pitch (x), then yaw (y).
    static Quat euler(Vec3 degrees);
    Vec3 to_euler() const;  // degrees, each in [0, 360)
    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    Quat inverse() const { return {-x, -y, -z, w}; }
};

// Column-major 4x4 matrix, used for world transforms and the renderer.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 trs(Vec3 t, const Quat& r, Vec3 s) {
        // The rotation's columns are the turned unit axes.
        const float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z, xy = r.x * r.y, xz = r.x * r.z,
                    yz = r.y * r.z, wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
        Vec3 ax = Vec3{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)} * s.x;
        Vec3 ay = Vec3{2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)} * s.y;
        Vec3 az = Vec3{2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)} * s.z;
        Mat4 out;
        out.m[0] = ax.x, out.m[1] = ax.y, out.m[2] = ax.z, out.m[3] = 0;
        out.m[4] = ay.x, out.m[5] = ay.y, out.m[6] = ay.z, out.m[7] = 0;
        out.m[8] = az.x, out.m[9] = az.y, out.m[10] = az.z, out.m[11] = 0;
        out.m[12] = t.x, out.m[13] = t.y, out.m[14] = t.z, out.m[15] = 1;
        return out;
    }
    Mat4 operator*(const Mat4& o) const {
        // Column by column: a sum of this matrix's columns, four lanes at a time.
        Mat4 r;
        for (int c = 0; c < 4; ++c) {
            const float* b = o.m + c * 4;
            float* out = r.m + c * 4;
            for (int rr = 0; rr < 4; ++rr)
                out[rr] = m[rr] * b[0] + m[4 + rr] * b[1] + m[8 + rr] * b[2] + m[12 + rr] * b[3];
        }
        return r;
    }
    Vec3 transform_point(Vec3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    Vec3 transform_vector(Vec3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    Mat4 inverse_affine() const;
};

inline float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    return a + (b - a) * t;
}
// The remainder of a by 360 with a's sign, as fmod gives it; a value already inside
// (-360, 360) is its own remainder and needs no call.
inline float fmod_360(float a) {
    return a > -360.0f && a < 360.0f ? a : std::fmod(a, 360.0f);
}
// Signed shortest difference from a to b in degrees, in [-180, 180].
inline float delta_angle(float from, float to) {
    float d = fmod_360(to - from);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}
// Moves an angle toward another along the shorter way round, by a clamped fraction.
inline float lerp_angle(float from, float to, float t) {
    return from + delta_angle(from, to) * clamp01(t);
}
// Wraps an angle in degrees into [0, 360).
inline float wrap_degrees(float a) {
    if (a >= 0.0f && a < 360.0f) return a;  // -0 stays -0, as fmod leaves it
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
// Clamped linear map of val from [src_min, src_max] onto [dst_min, dst_max].
float map_interval(float val, float src_min, float src_max, float dst_min, float dst_max);

}  // namespace skv
