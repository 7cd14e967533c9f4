/*
 * Checks that csRotate turns by a fixed angle per frame, not per second: speed 3 gives 30 degrees
 * after ten frames of 1/60 s and 30 more after ten of 1/20 s.
 */
#include "track/axis_spin.hpp"

#include <gtest/gtest.h>

#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

TEST(csRotate, TurnsByItsSpeedsEveryFrameWhateverTheFrameTime) {
    World w;
    GameObject& o = w.create_object("deco");
    auto& r = o.add_component<csRotate>();
    r.YRotateSpeed = 3;
    w.finish_setup();
    test::run_frames(w, 10, 1.0 / 60);
    EXPECT_NEAR(o.local_euler().y, 30, 1e-3);
    test::run_frames(w, 10, 1.0 / 20);
    EXPECT_NEAR(o.local_euler().y, 60, 1e-3);
}

}  // namespace
}  // namespace skv
