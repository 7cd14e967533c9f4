/*
 * Moves the tagged player to three places around a sign and checks, one frame after each move,
 * that the sign's forward axis points at the player.
 */
#include "track/face_player.hpp"

#include <gtest/gtest.h>

#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

TEST(rotate, KeepsFacingThePlayer) {
    World w;
    GameObject& player = w.create_object("bike");
    player.set_tag("Player");
    GameObject& sign = w.create_object("sign");
    sign.set_position({0, 0, 50});
    sign.add_component<rotate>();
    w.finish_setup();
    for (Vec3 at : {Vec3{0, 0, 0}, Vec3{50, 0, 50}, Vec3{-30, 0, 90}}) {
        player.set_position(at);
        test::run_frames(w, 1);
        Vec3 to = (at - sign.position()).normalized();
        // Both vectors have length 1, so their dot product reaches 1 only when they point the same
        // way.
        EXPECT_NEAR(dot(sign.forward(), to), 1, 1e-4);
    }
}

}  // namespace
}  // namespace skv
