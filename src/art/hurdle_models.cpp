/*
 * Builds the track's set pieces from scaled, coloured primitives. Each function creates a root
 * under the caller's parent, hangs the parts below it in local coordinates and returns the root
 * for the caller to place. The ambulance and the revive token also carry a separate tagged trigger
 * object, so their hit area is set apart from the visible parts and must be changed by hand when
 * those move. The ambulance and the cones are handed to ModelDressing once their parts exist.
 */
#include "art/hurdle_models.hpp"

#include "art/low_poly_models.hpp"
#include "art/model_set.hpp"
#include "common/box_collider.hpp"
#include "common/mesh_renderer.hpp"

namespace skv {

namespace {

constexpr Color kWhite{0.95f, 0.95f, 0.95f, 1};
constexpr Color kRed{0.88f, 0.12f, 0.12f, 1};
constexpr Color kOrange{1.0f, 0.45f, 0.05f, 1};
constexpr Color kGlass{0.20f, 0.35f, 0.50f, 1};
constexpr Color kDark{0.10f, 0.10f, 0.12f, 1};
constexpr Color kBlue{0.15f, 0.35f, 0.95f, 1};
constexpr Color kPole{0.70f, 0.72f, 0.76f, 1};
constexpr Color kGold{1.0f, 0.80f, 0.15f, 1};

// Takes the scale before the rotation, the other way round from add_mesh, so that parts without a
// turn can leave the rotation out. Both are Vec3, so a mix-up still compiles.
GameObject& part(World& w, GameObject& parent, const char* name, const MeshRef& m, Color c,
                 Vec3 pos, Vec3 scale, Vec3 euler = {}) {
    return LowPolyModels::add_mesh(w, &parent, name, m, c, pos, euler, scale);
}

// Unlit material keeps the colour at full strength whatever the scene's light; an object without a
// renderer is left as it is.
void glow(GameObject& o) {
    if (auto* r = o.get_component<MeshRenderer>()) r->material.unlit = true;
}

}  // namespace

GameObject& HurdleModels::ambulance(World& w, GameObject* parent) {
    const MeshRef box = LowPolyModels::unit_box();
    const MeshRef cyl = LowPolyModels::unit_cylinder();
    GameObject& root = w.create_object("ambulance_hurdle", parent);
    GameObject& body = w.create_object("ambulance_body", &root);
    // Parked across the lane: the van's length runs along x.
    part(w, body, "box", box, kWhite, {0, 4.2f, 0}, {11, 5.6f, 5.2f});
    // The cab spans x 5.3 to 8.5 and so overlaps the box, which ends at 5.5, leaving no gap
    // between them.
    part(w, body, "cab", box, kWhite, {6.9f, 3.2f, 0}, {3.2f, 4.0f, 5.0f});
    part(w, body, "windscreen", box, kGlass, {8.45f, 4.1f, 0}, {0.2f, 1.8f, 4.4f});
    // At 5.3 deep against the box's 5.2, the stripe stands 0.05 proud on both sides; flush faces
    // would flicker against each other.
    part(w, body, "stripe", box, kRed, {1.5f, 3.6f, 0}, {14.2f, 0.9f, 5.3f});
    part(w, body, "cross_v", box, kRed, {0, 5.4f, -2.65f}, {0.9f, 2.6f, 0.1f});
    part(w, body, "cross_h", box, kRed, {0, 5.4f, -2.65f}, {2.6f, 0.9f, 0.1f});
    part(w, body, "bumper", box, kDark, {0, 1.1f, 0}, {17.4f, 0.8f, 5.4f});
    // The cab's roof is at 3.2 + 2.0 = 5.2, which is where the lamps' undersides lie (5.5 - 0.3).
    GameObject& lamp_r = part(w, body, "lamp_red", box, kRed, {5.9f, 5.5f, 1.3f}, {1, 0.6f, 1.2f});
    GameObject& lamp_b =
        part(w, body, "lamp_blue", box, kBlue, {5.9f, 5.5f, -1.3f}, {1, 0.6f, 1.2f});
    glow(lamp_r);
    glow(lamp_b);
    // The 90 degree turn lays the cylinder's axis along z, so the wheels roll along the van's
    // length. Centre height 1.3 is half the 2.6 diameter, which puts them on the ground.
    for (float x : {-3.8f, 6.6f})
        for (float z : {-2.4f, 2.4f})
            part(w, body, "wheel", cyl, kDark, {x, 1.3f, z}, {2.6f, 0.8f, 2.6f}, {90, 0, 0});
    GameObject& trigger = w.create_object("ambulance_trigger", &root);
    trigger.set_tag("Static_hurdle");
    BoxCollider& bc = trigger.add_component<BoxCollider>();
    bc.is_trigger = true;
    // Covers x -5.5 to 7.5 and y 0 to 7, so the ends of the bumper, at -8.7 and 8.7, lie outside
    // the trigger.
    bc.center = {1, 3.5f, 0};
    bc.size = {13, 7, 5.6f};
    ModelDressing::apply(w, root, "ambulance");
    return root;
}

GameObject& HurdleModels::cones(World& w, GameObject* parent) {
    const MeshRef cyl = LowPolyModels::unit_cylinder();
    const MeshRef box = LowPolyModels::unit_box();
    GameObject& root = w.create_object("cones", parent);
    // A slanted row from the lane's edge toward its middle, in front of the hurdle.
    for (int i = 0; i < 5; ++i) {
        GameObject& cone = w.create_object("cone", &root);
        // Runs from (-6, 0, 0) for the first cone to (6, 0, -16) for the fifth.
        cone.set_local_position({-6.0f + 3.0f * float(i), 0, -4.0f * float(i)});
        part(w, cone, "base", box, kDark, {0, 0.1f, 0}, {1.8f, 0.2f, 1.8f});
        // The pieces stack upward while narrowing: foot from 0.2 to 1.4, band to 2.0, then the tip
        // from 1.95 to 2.85.
        part(w, cone, "foot", cyl, kOrange, {0, 0.8f, 0}, {1.3f, 1.2f, 1.3f});
        part(w, cone, "band", cyl, kWhite, {0, 1.7f, 0}, {1.0f, 0.6f, 1.0f});
        part(w, cone, "tip", cyl, kOrange, {0, 2.4f, 0}, {0.6f, 0.9f, 0.6f});
        ModelDressing::apply(w, cone, "cone");
    }
    return root;
}

GameObject& HurdleModels::track_over(World& w, GameObject* parent) {
    const MeshRef box = LowPolyModels::unit_box();
    GameObject& root = w.create_object("track_over", parent);
    // Two poles beyond the outer lanes and a chequered banner between them.
    for (float x : {-22.0f, 22.0f}) part(w, root, "pole", box, kPole, {x, 8, 0}, {1.2f, 16, 1.2f});
    for (int i = 0; i < 12; ++i)
        for (int row = 0; row < 2; ++row) {
            // Adding the row to the column shifts the second row by one tile, which makes the
            // chequers. The tiles' spacing equals their size, 3.5 by 1.6, so they meet without
            // overlap and span x -21 to 21.
            Color c = (i + row) % 2 ? kDark : kWhite;
            part(w, root, "banner", box, c,
                 {-19.25f + 3.5f * float(i), 15.0f - 1.6f * float(row), 0}, {3.5f, 1.6f, 0.4f});
        }
    // Both flags are shifted by +1.8, so they fly to the same side of their poles, above the pole
    // tops at 16.
    for (float x : {-22.0f, 22.0f}) {
        GameObject& flag =
            part(w, root, "flag", box, kRed, {x + 1.8f, 17.2f, 0}, {3.0f, 1.8f, 0.2f});
        glow(flag);
    }
    return root;
}

GameObject& HurdleModels::revive_token(World& w, GameObject* parent) {
    const MeshRef cyl = LowPolyModels::unit_cylinder();
    const MeshRef box = LowPolyModels::unit_box();
    GameObject& root = w.create_object("revive_obj", parent);
    // The coin has its own object, centred at height 4, so it can turn about its middle without
    // moving the trigger.
    GameObject& coin = w.create_object("revive_coin", &root);
    coin.set_local_position({0, 4, 0});
    part(w, coin, "disc", cyl, kGold, {}, {3.2f, 0.5f, 3.2f}, {90, 0, 0});
    // The disc is 0.5 thick and stands on edge, so its face is at z -0.25; the cross fills -0.35
    // to -0.25 and lies on that face.
    glow(part(w, coin, "cross_v", box, kRed, {0, 0, -0.3f}, {0.6f, 2.0f, 0.1f}));
    glow(part(w, coin, "cross_h", box, kRed, {0, 0, -0.3f}, {2.0f, 0.6f, 0.1f}));
    GameObject& trigger = w.create_object("revive_trigger", &root);
    trigger.set_tag("Revive");
    BoxCollider& bc = trigger.add_component<BoxCollider>();
    bc.is_trigger = true;
    bc.center = {0, 4, 0};
    // Reaches 0.4 past the 3.2 wide coin on each side and from y 2 to 6.
    bc.size = {4, 4, 2};
    return root;
}

}  // namespace skv
