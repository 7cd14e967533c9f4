/*
 * Checks that a child keeps zero world rotation while its parent turns, and that minus_from holds
 * the parent's world z angle after each frame.
 */
#include "track/rotation_lock.hpp"

#include <gtest/gtest.h>

#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

TEST(child_rotation, StaysUnturnedWhileItsParentTurns) {
    World w;
    GameObject& parent = w.create_object("wheel");
    GameObject& child = w.create_object("label", &parent);
    auto& c = child.add_component<child_rotation>();
    c.parnet = &parent;
    w.finish_setup();
    for (Vec3 e : {Vec3{0, 0, 30}, Vec3{10, 80, 200}}) {
        parent.set_local_euler(e);
        test::run_frames(w, 1);
        EXPECT_NEAR(dot(child.forward(), {0, 0, 1}), 1, 1e-4);
        // The first case turns about z only, which leaves forward unchanged, so the up axis is
        // what would show it.
        EXPECT_NEAR(dot(child.up(), {0, 1, 0}), 1, 1e-4);
        EXPECT_NEAR(c.minus_from, parent.euler().z, 1e-3);
    }
}

}  // namespace
}  // namespace skv
