// The race camera never looks out from inside the lap gate's posts or banners.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/box_collider.hpp"
#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "race_fixture.hpp"
#include "ride/camera_clearance.hpp"
#include "ride/fuel_tank.hpp"
#include "ride/speed_and_lean.hpp"

namespace skv::test {
namespace {

// The gate's solid parts: its posts and banners.
std::vector<GameObject*> gate_parts(Race& r) {
    std::vector<GameObject*> parts;
    for (GameObject* c : r.rig.lap_line->children())
        if (c->name() == "lap_post" || c->name() == "lap_banner" || c->name() == "finish_lane")
            parts.push_back(c);
    return parts;
}

bool drawn(const GameObject& o) {
    return o.active_in_hierarchy() && o.get_component<MeshRenderer>()->enabled();
}

// A camera inside each part in turn hides that part alone at the end of the frame, and the
// part shows again once the camera has left it.
TEST(CameraClearance, APartOfTheGateGivesWayWhileTheCameraIsInsideIt) {
    Race r(1, 0, true);
    r.frames(60 * 5);  // past the start move: the camera rests behind the bike
    std::vector<GameObject*> parts = gate_parts(r);
    ASSERT_EQ(parts.size(), 4u) << "two posts, the lap banner and the finish banner";
    GameObject& cam = *r.rig.camera;
    auto* clear = r.rig.lap_line->get_component<camera_clearance>();
    ASSERT_NE(clear, nullptr);
    for (GameObject* part : parts) {
        if (!part->active_in_hierarchy()) continue;  // the finish banner waits for the last lap
        SCOPED_TRACE(part->name());
        const Vec3 rest = cam.local_position();
        // Just inside the part's face that looks back down the road.
        cam.set_position(part->transform_point({0.3f, 0.2f, -0.45f}));
        clear->update();  // the step that ends the frame
        for (GameObject* other : parts) {
            if (other->active_in_hierarchy()) {
                EXPECT_EQ(drawn(*other), other != part) << other->name();
            }
        }
        cam.set_local_position(rest);
        clear->update();
        for (GameObject* other : parts) {
            if (other->active_in_hierarchy()) {
                EXPECT_TRUE(drawn(*other)) << other->name();
            }
        }
    }
}

// Through whole races, lap moves and the finish's side view included, no drawn part of the
// gate ever holds the camera, near plane and all.
TEST(CameraClearance, WholeRacesViewTheGateFromOutside) {
    for (int level : {1, 2, 3}) {
        Race r(level, 0, true);
        SCOPED_TRACE("level " + std::to_string(level));
        auto* psb = r.rig.bike->get_component<player_speed_and_bend>();
        auto* fuel = r.rig.bike_parent->get_component<fueling>();
        // Overtaken vehicles come back in front of the rider: keep it out of their way.
        r.rig.bike->get_component<BoxCollider>()->set_enabled(false);
        std::vector<GameObject*> parts = gate_parts(r);
        int after_finish = -1, inside = 0;
        for (int f = 0; f < 60 * 400 && after_finish != 0; ++f) {
            fuel->fuel_amount = 1;
            r.frames(1);
            Vec3 at = r.rig.camera->position();
            for (GameObject* p : parts)
                if (drawn(*p) &&
                    camera_clearance::inside(*p->get_component<MeshRenderer>(), at, 0.4f))
                    ++inside;
            if (after_finish > 0) --after_finish;
            if (after_finish < 0 &&
                psb->current_state == player_speed_and_bend::state::lap_complete)
                after_finish = 60 * 10;  // the bike brakes to a halt past the line
        }
        EXPECT_EQ(after_finish, 0) << "the race finished";
        EXPECT_EQ(inside, 0);
    }
}

}  // namespace
}  // namespace skv::test
