/*
 * Steps one second and compares the coin's up vector with a 50 degree turn about x: y is cos 50 =
 * 0.643 and z is 0.766 in size, with either sign accepted.
 */
#include "track/cash_spin.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

TEST(cash_rotate, SpinsAboutItsOwnXAxisByGameTime) {
    World w;
    GameObject& o = w.create_object("coin");
    o.add_component<cash_rotate>();
    w.finish_setup();
    test::run_frames(w, 60);  // one second: 50 degrees
    Vec3 up = o.up();
    EXPECT_NEAR(up.y, std::cos(50 * 3.14159265f / 180), 2e-3);
    EXPECT_NEAR(std::abs(up.z), std::sin(50 * 3.14159265f / 180), 2e-3);
    EXPECT_NEAR(up.x, 0, 1e-4) << "about x only";
}

}  // namespace
}  // namespace skv
