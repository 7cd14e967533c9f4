#include <gtest/gtest.h>

#include "common/world.hpp"
#include "support/scene_fixtures.hpp"
#include "track/passed_remover.hpp"

namespace skv {
namespace {

struct Pass {
    World w;
    GameObject& player = w.create_object("player");
    GameObject& pickup = w.create_object("pickup");
    Handle<GameObject> held{&pickup};

    explicit Pass(Vec3 at) {
        player.set_tag("Player");
        pickup.set_position(at);
        pickup.add_component<crossed_by_player>();
        w.finish_setup();
    }
    // The player rides along +z from 0 to `to`, one unit a frame.
    void ride(float to) {
        for (float z = player.position().z; z < to; z += 1) {
            player.set_position({0, 0, z});
            test::run_frames(w, 1);
        }
    }
};

TEST(crossed_by_player, ClearsItselfOnceThePlayerHasComeCloseAndLeftIt) {
    Pass p({0, 2, 100});
    p.ride(129);
    EXPECT_TRUE(p.held) << "the player is still within 30 units";
    p.ride(135);
    EXPECT_FALSE(p.held) << "removed as soon as the player is more than 30 units away";
}

TEST(crossed_by_player, ACopyThePlayerNeverCameNearStays) {
    // Beside the road in front, then far behind: never within 30 units.
    Pass p({40, 0, 50});
    p.ride(400);
    EXPECT_TRUE(p.held);
}

TEST(crossed_by_player, AcrossTheRoadInTheFarLaneStillCountsAsPassed) {
    // Two lanes across (29 units) and a little above: within reach when alongside.
    Pass p({29, 2, 60});
    p.ride(200);
    EXPECT_FALSE(p.held);
}

}  // namespace
}  // namespace skv
