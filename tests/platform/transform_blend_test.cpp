// Frames between world steps: the blend from the previous step's transforms to the latest,
// and the objects drawn as they are (new ones, jumps, another world, whole steps).

#include <gtest/gtest.h>

#include <cstring>

#include "platform/transform_blend.hpp"

namespace skv {
namespace {

void expect_near(const Mat4& a, const Mat4& b, const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << what << " entry " << i;
}

bool same_bits(const Mat4& a, const Mat4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

// Two worlds, told apart by address.
const char kWorld = 'a', kOtherWorld = 'b';

// Two steps kept: object `id` at `from`, then at `to`.
TransformBlend two_steps(uint64_t id, const Mat4& from, const Mat4& to) {
    TransformBlend b;
    b.begin_step(&kWorld);
    b.keep(id, from);
    b.begin_step(&kWorld);
    b.keep(id, to);
    return b;
}

TEST(TransformBlend, FramesBetweenStepsDrawTheShareOfTheWayFromThePreviousStep) {
    // Moved, turned 40 degrees about up and grown between the steps.
    const Mat4 from = Mat4::trs({0, 1, 0}, Quat::axis_angle({0, 1, 0}, 10), {1, 1, 1});
    const Mat4 to = Mat4::trs({2, 1, 2}, Quat::axis_angle({0, 1, 0}, 50), {2, 1, 1});
    struct Case {
        float alpha;
        Mat4 drawn;
    };
    const Case cases[] = {
        {0, from},
        {0.5f, Mat4::trs({1, 1, 1}, Quat::axis_angle({0, 1, 0}, 30), {1.5f, 1, 1})},
        {1, to},
    };
    for (const Case& c : cases) {
        TransformBlend b = two_steps(7, from, to);
        b.begin_frame(&kWorld, c.alpha);
        const Mat4 drawn = b.model(7, to);
        expect_near(drawn, c.drawn, ("alpha " + std::to_string(c.alpha)).c_str());
    }
    // A whole step is the latest matrix itself, bit for bit, and blends nothing.
    TransformBlend b = two_steps(7, from, to);
    b.begin_frame(&kWorld, 1);
    EXPECT_FALSE(b.blending());
    EXPECT_TRUE(same_bits(b.model(7, to), to));
}

TEST(TransformBlend, JumpsNewObjectsAndOtherWorldsDrawTheLatestStep) {
    const Mat4 here = Mat4::trs({0, 0, 0}, Quat{}, {1, 1, 1});
    const Mat4 near = Mat4::trs({1, 0, 0}, Quat{}, {1, 1, 1});
    const Mat4 far = Mat4::trs({0, 0, TransformBlend::kJumpDistance + 0.5f}, Quat{}, {1, 1, 1});
    const Mat4 about = Mat4::trs({0, 0, 0.1f}, Quat::axis_angle({0, 1, 0}, 150), {1, 1, 1});
    const Mat4 mirrored = Mat4::trs({0.1f, 0, 0}, Quat{}, {-1, 1, 1});
    struct Case {
        const char* what;
        Mat4 latest;
    };
    const Case cases[] = {
        {"a wrap or respawn", far},
        {"a turn about in one step", about},
        {"a mirroring", mirrored},
    };
    for (const Case& c : cases) {
        TransformBlend b = two_steps(3, here, c.latest);
        b.begin_frame(&kWorld, 0.5f);
        EXPECT_TRUE(same_bits(b.model(3, c.latest), c.latest)) << c.what;
    }
    // Objects are looked up in rising order: the ones the previous step did not draw (2, 4,
    // 9) are drawn as they are, the others blend.
    TransformBlend b;
    b.begin_step(&kWorld);
    for (uint64_t id : {1, 3, 5}) b.keep(id, here);
    b.begin_step(&kWorld);
    b.begin_frame(&kWorld, 0.5f);
    const Mat4 half = Mat4::trs({0.5f, 0, 0}, Quat{}, {1, 1, 1});
    expect_near(b.model(1, near), half, "kept 1");
    EXPECT_TRUE(same_bits(b.model(2, near), near));
    expect_near(b.model(3, near), half, "kept 3");
    EXPECT_TRUE(same_bits(b.model(4, near), near));
    expect_near(b.model(5, near), half, "kept 5");
    EXPECT_TRUE(same_bits(b.model(9, near), near));
    // Another world's frame blends nothing with this one's steps.
    TransformBlend other = two_steps(1, here, near);
    other.begin_frame(&kOtherWorld, 0.5f);
    EXPECT_FALSE(other.blending());
    EXPECT_TRUE(same_bits(other.model(1, near), near));
}

TEST(TransformBlend, TheCameraBlendsItsPoseUnlessItChangedOrJumped) {
    struct Case {
        const char* what;
        uint64_t id;  // the camera drawn; 4 was kept
        Vec3 latest;
        Vec3 drawn;
    };
    const Case cases[] = {
        {"the same camera", 4, {0, 2, 3}, {0, 1.5f, 1.5f}},
        {"another camera", 6, {0, 2, 3}, {0, 2, 3}},
        {"a jump", 4, {0, 1, 30}, {0, 1, 30}},
    };
    for (const Case& c : cases) {
        TransformBlend b;
        b.begin_step(&kWorld);
        b.keep_camera(4, {0, 1, 0}, Quat{});
        b.begin_step(&kWorld);
        b.keep_camera(c.id, c.latest, Quat::axis_angle({1, 0, 0}, 20));
        b.begin_frame(&kWorld, 0.5f);
        Vec3 p = c.latest;
        Quat r = Quat::axis_angle({1, 0, 0}, 20);
        b.camera(c.id, p, r);
        EXPECT_NEAR(p.x, c.drawn.x, 1e-5f) << c.what;
        EXPECT_NEAR(p.y, c.drawn.y, 1e-5f) << c.what;
        EXPECT_NEAR(p.z, c.drawn.z, 1e-5f) << c.what;
        const Quat want =
            c.drawn == c.latest ? Quat::axis_angle({1, 0, 0}, 20) : Quat::axis_angle({1, 0, 0}, 10);
        EXPECT_NEAR(r.x, want.x, 1e-5f) << c.what;
        EXPECT_NEAR(r.w, want.w, 1e-5f) << c.what;
    }
}

}  // namespace
}  // namespace skv
