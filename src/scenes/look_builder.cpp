/*
 * Adds the visual finish to a race scene whose RaceRig is already filled in. build_look paints the
 * sky, lays the bike's shadow, glosses the heavy model and finally calls effects, which creates
 * the race_effects component and hands it the meshes it works with. The sky, shadow and gloss
 * steps are each skipped when their object is missing, and the rest still runs.
 */
#include "scenes/look_builder.hpp"

#include <string>

#include "art/blob_shadow.hpp"
#include "art/low_poly_models.hpp"
#include "common/camera.hpp"
#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "formats/level_settings.hpp"
#include "race_flow/race_effects.hpp"
#include "scenes/paint_gloss.hpp"
#include "scenes/race_rig.hpp"
#include "scenes/race_scene_builder.hpp"
#include "scenes/scenery_builder.hpp"

namespace skv {

namespace {

// The bike's shadow: longer than wide, under both wheels.
constexpr float kBikeShadowWidth = 1.7f;
constexpr float kBikeShadowLength = 4.4f;

constexpr Color kDebris[] = {{0.15f, 0.15f, 0.16f, 1},
                             {0.62f, 0.64f, 0.68f, 1},
                             {0.85f, 0.85f, 0.88f, 1},
                             {0.80f, 0.10f, 0.12f, 1}};
constexpr Color kSpark{1.0f, 0.78f, 0.25f, 1};
constexpr Color kConfetti[] = {{0.95f, 0.20f, 0.25f, 1}, {0.98f, 0.80f, 0.12f, 1},
                               {0.20f, 0.70f, 0.35f, 1}, {0.20f, 0.50f, 0.95f, 1},
                               {0.85f, 0.35f, 0.90f, 1}, {1.0f, 1.0f, 1.0f, 1}};

// Debris and confetti are made here in advance, as children of one root. Their numbers come from
// the containers in race_effects, so a change of count belongs there.
void effects(World& world, RaceRig& rig) {
    GameObject& root = world.create_object("race_effects");
    race_effects& fx = root.add_component<race_effects>();
    fx.bike = rig.bike;
    fx.camera = rig.camera;
    fx.arch = rig.lap_line;
    // Without a lap line, neither lap_counter nor arch_flash is set here.
    if (GameObject* line = rig.lap_line.get()) {
        fx.lap_counter = line->find("lap_complete");
        GameObject& flash = LowPolyModels::add_mesh(
            world, line, "arch_flash", LowPolyModels::unit_box(), {1.0f, 0.92f, 0.55f, 0.8f},
            {0, 15.5f, 0}, {}, {RaceSceneBuilder::kRoadWidth + 8, 4.4f, 1.4f});
        MeshRenderer* r = flash.get_component<MeshRenderer>();
        // The flash's colour has alpha 0.8, so it needs the transparent material.
        r->material.unlit = true;
        r->material.transparent = true;
        r->cast_shadow = false;
        fx.arch_flash = &flash;
    }
    for (size_t i = 0; i < fx.debris.size(); ++i) {
        // Pieces 0, 3, 6 and so on are sparks. The others take kDebris[i % 4]: piece 1 gets the
        // second colour, piece 4 the first. The 4 has to match the length of kDebris.
        bool spark = i % 3 == 0;
        GameObject& d =
            LowPolyModels::add_mesh(world, &root, spark ? "spark" : "debris",
                                    LowPolyModels::unit_box(), spark ? kSpark : kDebris[i % 4], {},
                                    {}, spark ? Vec3{0.35f, 0.35f, 1.6f} : Vec3{0.9f, 0.5f, 1.2f});
        d.get_component<MeshRenderer>()->material.unlit = spark;
        fx.debris[i] = &d;
    }
    for (size_t i = 0; i < fx.confetti.size(); ++i) {
        // The 6 is the length of kConfetti; a larger number would read past its end.
        GameObject& c = LowPolyModels::add_mesh(world, &root, "confetti", LowPolyModels::unit_box(),
                                                kConfetti[i % 6], {}, {}, {1.1f, 0.08f, 0.7f});
        c.get_component<MeshRenderer>()->material.unlit = true;
        fx.confetti[i] = &c;
    }
}

}  // namespace

void build_look(World& world, RaceRig& rig, const LevelSettings& level) {
    if (GameObject* cam = rig.camera.get())
        if (auto* c = cam->get_component<Camera>()) SceneryBuilder::paint_sky(*c, level.scenery);
    if (GameObject* bike = rig.bike.get())
        add_blob_shadow(world, *bike, kBikeShadowWidth, kBikeShadowLength);
    if (GameObject* parent = rig.heavy_parnt.get())
        if (GameObject* heavy = parent->find("heavy")) gloss_bike(*heavy);
    effects(world, rig);
}

}  // namespace skv
