/*
 * Drives one shine_movement over a UiRect frame by frame, checking the steady move to the right
 * and the jump back to the start.
 */
#include "menus/shine_sweep.hpp"

#include <gtest/gtest.h>

#include "common/ui_rect.hpp"
#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

TEST(ShineMovement, SweepsRightAndStartsOverPastTheEnd) {
    World w;
    GameObject& o = w.create_object("shine");
    UiRect& r = o.add_component<UiRect>();
    r.anchored_position = {700, 12};
    o.add_component<shine_movement>().move_step = 600;
    w.finish_setup();
    run_frames(w, 5);  // 10 pixels a frame
    EXPECT_NEAR(r.anchored_position.x, 750, 0.01f);
    // The sixth frame leaves x at -75, not near 760.
    run_frames(w, 1);
    EXPECT_FLOAT_EQ(r.anchored_position.x, -75);
    EXPECT_FLOAT_EQ(r.anchored_position.y, 12);
}

}  // namespace
}  // namespace skv::test
