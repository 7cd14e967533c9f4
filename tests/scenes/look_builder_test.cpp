// The look of a race scene: its sky, the bike's shadow, and the crash and finish effects that
// follow the contact handler and the lap line.

#include <gtest/gtest.h>

#include <string>

#include "common/camera.hpp"
#include "common/mesh_renderer.hpp"
#include "common/time_scale.hpp"
#include "race_flow/race_effects.hpp"
#include "ride/lap_counter.hpp"
#include "scenes/race_fixture.hpp"
#include "scenes/scenery_builder.hpp"
#include "track/bike_contacts.hpp"

namespace skv {
namespace {

using test::Race;

race_effects& effects_of(Race& r) {
    race_effects* fx = r.named("race_effects").get_component<race_effects>();
    EXPECT_NE(fx, nullptr);
    return *fx;
}

int active_count(const auto& pool) {
    int n = 0;
    for (const auto& h : pool) n += h && h->active_in_hierarchy();
    return n;
}

TEST(LookBuilder, EachLevelPaintsTheSkyOfItsSetting) {
    Race one(1), three(3);
    const Camera* a = one.rig.camera->get_component<Camera>();
    const Camera* b = three.rig.camera->get_component<Camera>();
    SceneryBuilder::Palette p1 = SceneryBuilder::palette(one.level->scenery);
    SceneryBuilder::Palette p3 = SceneryBuilder::palette(three.level->scenery);
    EXPECT_EQ(a->sky_horizon, p1.sky_horizon);
    EXPECT_EQ(b->sky_horizon, p3.sky_horizon);
    EXPECT_EQ(b->fog_end, p3.fog_end);
    EXPECT_NE(a->sky_horizon, b->sky_horizon);
}

// The shadow lies flat on the road right under the bike while the carrier goes round the
// turns, the body leans and the bike changes lane.
TEST(LookBuilder, TheShadowFollowsTheBike) {
    Race r(1, 0, true);
    GameObject* shadow = r.rig.bike->find("shadow");
    ASSERT_NE(shadow, nullptr);
    const MeshRenderer* m = shadow->get_component<MeshRenderer>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->material.transparent);
    EXPECT_LT(m->material.color.a, 0.7f);
    EXPECT_LT(m->material.color.r + m->material.color.g + m->material.color.b, 0.3f);
    float max_gap = 0, max_tilt = 0, max_lean = 0;
    for (int f = 0; f < 60 * 30; ++f) {
        if (f == 60 * 8) {  // a lane to the right
            Vec3 p = r.rig.bike->local_position();
            r.rig.bike->set_local_position({14.5f, p.y, p.z});
        }
        r.frames(1);
        Vec3 b = r.rig.bike->position(), s = shadow->position();
        max_gap = std::max(max_gap, distance(Vec3{b.x, 0, b.z}, Vec3{s.x, 0, s.z}));
        ASSERT_NEAR(s.y, r.rig.bike_parent->position().y + 0.12f, 0.05f);
        Vec3 up = shadow->rotation().rotate({0, 1, 0});
        max_tilt = std::max(max_tilt, 1 - up.y);
        Vec3 lean = r.rig.heavy_parnt->rotation().rotate({0, 1, 0});
        max_lean = std::max(max_lean, 1 - lean.y);
    }
    EXPECT_LT(max_gap, 0.01f);
    EXPECT_GT(max_lean, 0.01f) << "the bike should have leaned in a turn";
    EXPECT_LT(max_tilt, 1e-4f) << "the shadow tilted with the bike";
}

// A hit throws debris and shakes the camera; the shake ends where the rig placed the camera.
TEST(LookBuilder, AHitIsShownByDebrisAndAShake) {
    Race r(1, 0, true);
    r.w.events().set_enabled(true);
    race_effects& fx = effects_of(r);
    r.frames(60 * 6);  // past the start's camera move, which also moves the camera
    EXPECT_EQ(active_count(fx.debris), 0);
    colission* col = r.rig.bike->get_component<colission>();
    ASSERT_NE(col, nullptr);
    col->get_health_bar();
    GameObject& hurdle = r.w.create_object("hurdle");
    hurdle.set_tag("Static_hurdle");
    Vec3 cam_before = r.rig.camera->local_position();
    col->on_trigger_enter(hurdle);
    r.frames(1);
    EXPECT_EQ(fx.crashes_shown(), 1);
    EXPECT_EQ(active_count(fx.debris), race_effects::kDebris);
    EXPECT_TRUE(fx.shaking());
    EXPECT_NE(r.w.events().lines().find("\"type\":\"effect\",\"kind\":\"crash\""),
              std::string::npos);
    Vec3 piece = fx.debris[1]->position();
    r.frames(10);
    EXPECT_GT(distance(fx.debris[1]->position(), piece), 1.0f) << "the debris should fly";
    EXPECT_GT(distance(r.rig.camera->local_position(), cam_before), 0.0f);
    r.frames(int(60 * race_effects::kDebrisLife) + 2);
    EXPECT_FALSE(fx.shaking());
    EXPECT_EQ(active_count(fx.debris), 0);
    Vec3 cam_after = r.rig.camera->local_position();
    EXPECT_NEAR(distance(cam_after, cam_before), 0.0f, 1e-4f);
}

// Each lap flashes the arch; the last one also bursts confetti, which keeps falling while the
// finished race stands still.
TEST(LookBuilder, LapsFlashAndTheFinishThrowsConfetti) {
    Race r(1, 0, true);
    race_effects& fx = effects_of(r);
    lap_complete* lap = r.rig.lap_line->find("lap_complete")->get_component<lap_complete>();
    ASSERT_NE(lap, nullptr);
    GameObject* flash = r.rig.lap_line->find("arch_flash");
    ASSERT_NE(flash, nullptr);
    r.frames(2);
    EXPECT_FALSE(flash->active_self());
    lap->Laps_covered = 2;
    r.frames(1);
    EXPECT_EQ(fx.laps_shown(), 1);
    EXPECT_TRUE(flash->active_self());
    EXPECT_FALSE(fx.finish_shown());
    EXPECT_EQ(active_count(fx.confetti), 0);
    r.frames(int(60 * race_effects::kFlashTime) + 2);
    EXPECT_FALSE(flash->active_self());

    lap->Laps_covered = lap->total_Laps + 1;
    r.w.clock().scale().set_custom(0);
    r.frames(1);
    EXPECT_TRUE(fx.finish_shown());
    EXPECT_EQ(active_count(fx.confetti), race_effects::kConfetti);
    float y = fx.confetti[0]->position().y;
    r.frames(60);
    EXPECT_NE(fx.confetti[0]->position().y, y) << "confetti should move while time stands";
    r.frames(int(60 * race_effects::kConfettiLife * 1.3f));
    EXPECT_EQ(active_count(fx.confetti), 0);
}

}  // namespace
}  // namespace skv
