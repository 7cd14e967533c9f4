/*
 * Compares the angle helpers and Euler conversions bit for bit with plain versions kept here,
 * which take no shortcuts. The inputs sit where a shortcut could differ: signed zeros, denormals,
 * range ends, the pole and large angles. The quaternion made from Euler angles is checked first
 * and then turned back, so both directions are covered by one list.
 */
#include <gtest/gtest.h>

#include "common/math.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace skv {
namespace {

// The angle helpers and the Euler conversions pass over library calls whose answer is known
// (angles already in range, zero angles and zero parts). What they give must be the
// library's own bits, signed zeros included: a race replays only when every bit does.

uint32_t bits(float v) {
    // Comparing floats with == would let -0 pass for 0, so the tests compare the raw bits.
    return std::bit_cast<uint32_t>(v);
}

// The same values made the long way, with every library call made.
float wrap_long(float a) {
    // fmod keeps the sign of its first argument, so -0.25 stays -0.25 here and becomes 359.75 in
    // the next step.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Needed for tiny negative angles: -1e-40 + 360 rounds to exactly 360, which has to become 0
    // to stay below the upper end.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
float delta_long(float from, float to) {
    // Gives the short way round: from 350 to 10 the difference is -340, which becomes 20. Exactly
    // 180 or -180 is left as it is.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}
Quat about_long(Vec3 axis, float degrees) {
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}
Quat euler_long(Vec3 d) {
    // The rightmost factor acts first, so the turn is about z, then x, then y. Another order gives
    // another rotation.
    return about_long({0, 1, 0}, d.y) * about_long({1, 0, 0}, d.x) * about_long({0, 0, 1}, d.z);
}
Vec3 to_euler_long(const Quat& q) {
    float sinx = std::clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
    float ex, ey, ez;
    // Close to straight up or down, yaw and roll turn about the same axis and cannot be told
    // apart. Roll is set to 0 and yaw takes the whole turn.
    if (std::fabs(sinx) > 0.99999f) {
        ex = std::copysign(90.0f, sinx);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
             kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinx) * kRad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
             kRad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
             kRad2Deg;
    }
    return {wrap_long(ex), wrap_long(ey), wrap_long(ez)};
}

void expect_bits(Vec3 got, Vec3 want, const char* what) {
    for (int a = 0; a < 3; ++a) EXPECT_EQ(bits(got[a]), bits(want[a])) << what << " axis " << a;
}

TEST(Math, AngleHelpersGiveTheRemaindersBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float angles[] = {0.0f,    -0.0f,  1e-40f,   -1e-40f,   359.99997f, 360.0f,
                            -360.0f, 720.5f, -359.99f, -180.0f,   180.0f,     -0.25f,
                            1e9f,    -1e9f,  90.0f,    -719.999f, nan};
    for (float a : angles) {
        // A NaN has many bit patterns, so only its being NaN is checked.
        if (std::isnan(a)) {
            EXPECT_TRUE(std::isnan(wrap_degrees(a)));
            continue;
        }
        EXPECT_EQ(bits(wrap_degrees(a)), bits(wrap_long(a))) << a;
        for (float b : angles) {
            if (std::isnan(b)) continue;
            EXPECT_EQ(bits(delta_angle(a, b)), bits(delta_long(a, b))) << a << " to " << b;
            // The result is not wrapped: from 360 to 90 the difference is 90, and 360 + 90 * 0.3
            // gives 387.
            EXPECT_EQ(bits(lerp_angle(a, b, 0.3f)), bits(a + delta_long(a, b) * 0.3f))
                << a << " to " << b;
        }
    }
}

TEST(Math, EulerConversionsGiveTheLibrarysBits) {
    const Vec3 eulers[] = {{0, 0, 0},         {-0.0f, 0, -0.0f}, {0, 90, 0},     {0, -0.0f, 315},
                           {0, 180, 0},       {90, 0, 0},        {270, 45, 0},   {0, 0, 1e-42f},
                           {12.5f, 200, 359}, {-30, 0, 0},       {0, 359.99f, 0}};
    for (Vec3 e : eulers) {
        const Quat q = Quat::euler(e), want = euler_long(e);
        EXPECT_EQ(bits(q.x), bits(want.x)) << e.x << "," << e.y << "," << e.z;
        EXPECT_EQ(bits(q.y), bits(want.y)) << e.x << "," << e.y << "," << e.z;
        EXPECT_EQ(bits(q.z), bits(want.z)) << e.x << "," << e.y << "," << e.z;
        EXPECT_EQ(bits(q.w), bits(want.w)) << e.x << "," << e.y << "," << e.z;
        // Both sides start from the same q, so a mismatch here can only come from the way back.
        expect_bits(q.to_euler(), to_euler_long(q), "back from a turn");
    }
    // Quaternions with zero parts of either sign, and one at the pole.
    const Quat quats[] = {{0, 0, 0, 1},
                          {-0.0f, 0.5f, -0.0f, 0.8660254f},
                          {0, -0.0f, 0, -1},
                          {0.7071068f, 0, 0, 0.7071068f},
                          {0, 0, -0.3f, 0.95393920f},
                          {0.1f, -0.0f, 0, -0.99498744f}};
    for (const Quat& q : quats) expect_bits(q.to_euler(), to_euler_long(q), "from a quaternion");
}

}  // namespace
}  // namespace skv
