#include <gtest/gtest.h>

#include "platform/camera_view.hpp"

namespace skv {
namespace {

// A camera at the origin looking along +z (the world's forward), 90 degrees high, square.
CameraView straight_ahead() {
    CameraView v;
    v.set({0, 0, 0}, Quat{}, 90, 1, 0.5f, 100);
    return v;
}

TEST(RenderCameraView, LeftHandedWorldMapsOntoTheScreen) {
    CameraView v = straight_ahead();
    struct Case {
        Vec3 world;
        Vec2 screen;  // on a 200 x 200 screen, origin bottom left
    };
    const Case cases[] = {
        {{0, 0, 10}, {100, 100}},
        {{5, 0, 10}, {150, 100}},  // +x is right
        {{0, 5, 10}, {100, 150}},  // +y is up
        {{-10, -10, 10}, {0, 0}},  // the corner of a 90 degree view
    };
    for (const Case& c : cases) {
        Vec2 s;
        ASSERT_TRUE(v.project(c.world, 200, 200, s));
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        // The GL matrices agree: clip space x, y over w.
        const float* m = v.view_projection().m;
        float cx = m[0] * c.world.x + m[4] * c.world.y + m[8] * c.world.z + m[12];
        float cy = m[1] * c.world.x + m[5] * c.world.y + m[9] * c.world.z + m[13];
        float cw = m[3] * c.world.x + m[7] * c.world.y + m[11] * c.world.z + m[15];
        EXPECT_NEAR((cx / cw + 1) * 100, c.screen.x, 1e-3f);
        EXPECT_NEAR((cy / cw + 1) * 100, c.screen.y, 1e-3f);
    }
    Vec2 s;
    EXPECT_FALSE(v.project({0, 0, -10}, 200, 200, s));  // behind
}

TEST(RenderCameraView, TurnedCameraFollowsItsYaw) {
    CameraView v;
    v.set({0, 0, 0}, Quat::euler({0, 90, 0}), 90, 1, 0.5f, 100);  // a positive yaw turns right
    Vec2 s;
    ASSERT_TRUE(v.project({10, 0, 0}, 200, 200, s));
    EXPECT_NEAR(s.x, 100, 1e-3f);
    EXPECT_FALSE(v.project({0, 0, 10}, 200, 200, s));  // what was ahead is now on the left
}

TEST(RenderCameraView, SpheresOutsideTheViewAreCulled) {
    CameraView v = straight_ahead();
    struct Case {
        Vec3 centre;
        float radius;
        bool visible;
    };
    const Case cases[] = {
        {{0, 0, 10}, 1, true},       {{0, 0, -10}, 1, false},  // behind
        {{0, 0, -0.5f}, 1.2f, true},                           // reaches past the near plane
        {{0, 0, 150}, 10, false},                              // past the far plane
        {{0, 0, 105}, 10, true},                               // straddles it
        {{30, 0, 10}, 1, false},                               // beside, to the right
        {{-30, 0, 10}, 1, false},    {{0, 30, 10}, 1, false},
        {{12, 0, 10}, 2, true},  // just over the edge, but its radius reaches in
        {{13, 0, 10}, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(v.sphere_visible(c.centre, c.radius), c.visible)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
}

}  // namespace
}  // namespace skv
