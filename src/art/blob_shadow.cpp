#include "art/blob_shadow.hpp"

#include "art/low_poly_models.hpp"
#include "common/mesh_renderer.hpp"
#include "common/world.hpp"

namespace skv {

namespace {
// Just above the road's surface (which lies 0.05 over the ground), below the lap strip.
constexpr float kLift = 0.12f;
constexpr Color kShade{0.02f, 0.02f, 0.04f, 0.42f};
}  // namespace

GameObject& add_blob_shadow(World& world, GameObject& parent, float radius, float length) {
    if (length <= 0) length = radius;
    GameObject& s =
        LowPolyModels::add_mesh(world, &parent, "shadow", LowPolyModels::unit_cylinder(), kShade,
                                {0, kLift, 0}, {}, {radius * 2, 0.02f, length * 2});
    MeshRenderer* r = s.get_component<MeshRenderer>();
    r->material.transparent = true;
    r->material.unlit = true;
    r->cast_shadow = false;
    r->shadow_stand_in = true;
    return s;
}

}  // namespace skv
