#include "common/math.hpp"

namespace skv {

Quat Quat::axis_angle(Vec3 axis, float degrees) {
    Vec3 a = axis.normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

namespace {

// The sine and cosine of half the angle. At a half angle of ±0 they are ±0 and 1, exactly
// what the library gives there; a turn about one axis has that on the other two.
void half_sin_cos(float degrees, float& s, float& c) {
    const float h = degrees * kDeg2Rad * 0.5f;
    if (h == 0) {
        s = h;
        c = 1;
        return;
    }
    s = std::sin(h);
    c = std::cos(h);
}

// axis_angle about a unit axis, which needs no normalizing: the zero parts are still 0 * s, so
// that their signs come out as axis_angle's do.
Quat about_x(float degrees) {
    float s, c;
    half_sin_cos(degrees, s, c);
    return {1.0f * s, 0.0f * s, 0.0f * s, c};
}
Quat about_y(float degrees) {
    float s, c;
    half_sin_cos(degrees, s, c);
    return {0.0f * s, 1.0f * s, 0.0f * s, c};
}
Quat about_z(float degrees) {
    float s, c;
    half_sin_cos(degrees, s, c);
    return {0.0f * s, 0.0f * s, 1.0f * s, c};
}

// atan2 and asin where the answer is known: atan2(±0, x > 0) and asin(±0) are ±0.
float atan2_of(float y, float x) {
    return y == 0 && x > 0 ? y : std::atan2(y, x);
}
float asin_of(float v) {
    return v == 0 ? v : std::asin(v);
}

}  // namespace

Quat Quat::euler(Vec3 d) {
    // Applied z first, then x, then y: q = qy * qx * qz.
    return about_y(d.y) * about_x(d.x) * about_z(d.z);
}

Vec3 Quat::to_euler() const {
    // Inverse of euler(): R = Ry * Rx * Rz.
    float sinx = 2.0f * (w * x - y * z);
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sinx) > 0.99999f) {
        ex = std::copysign(90.0f, sinx);
        ey = atan2_of(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = asin_of(sinx) * kRad2Deg;
        ey = atan2_of(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
        ez = atan2_of(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    return {wrap_degrees(ex), wrap_degrees(ey), wrap_degrees(ez)};
}

Mat4 Mat4::inverse_affine() const {
    // General 3x3 inverse of the linear part, then the translation.
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6],
                i = m[10];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Mat4 r;
    if (std::fabs(det) < 1e-20f) return r;
    float inv = 1.0f / det;
    r.m[0] = A * inv, r.m[4] = -(b * i - c * h) * inv, r.m[8] = (b * f - c * e) * inv;
    r.m[1] = B * inv, r.m[5] = (a * i - c * g) * inv, r.m[9] = -(a * f - c * d) * inv;
    r.m[2] = C * inv, r.m[6] = -(a * h - b * g) * inv, r.m[10] = (a * e - b * d) * inv;
    Vec3 t{m[12], m[13], m[14]};
    Vec3 it = r.transform_vector(t);
    r.m[12] = -it.x, r.m[13] = -it.y, r.m[14] = -it.z;
    return r;
}

float map_interval(float val, float src_min, float src_max, float dst_min, float dst_max) {
    if (val >= src_max) return dst_max;
    if (val <= src_min) return dst_min;
    return dst_min + (val - src_min) / (src_max - src_min) * (dst_max - dst_min);
}

}  // namespace skv
