/*
 * Builds the child objects of a traffic bike and its rider, and generates the checker textures for
 * dressing them. The entry point picks one of two builders: one passes white tints to the sports
 * bike builder in LowPolyModels, the other assembles a cruiser from merged meshes and separately
 * coloured parts. The cruiser's merged meshes and both skin lists are function statics, made on
 * first use and then shared by later vehicles. Building a model does not read the skin lists;
 * callers get those by reference.
 */
#include "art/vehicle_models.hpp"

#include "art/low_poly_models.hpp"
#include "art/model_set.hpp"
#include "common/world.hpp"

namespace skv {

namespace {
constexpr Color kTyre{0.08f, 0.08f, 0.09f, 1};
constexpr Color kChrome{0.80f, 0.82f, 0.86f, 1};
constexpr Color kLeather{0.20f, 0.12f, 0.07f, 1};
constexpr Color kSkin{0.86f, 0.66f, 0.52f, 1};
constexpr Color kLamp{1.0f, 0.95f, 0.70f, 1};
constexpr Color kTail{0.95f, 0.10f, 0.08f, 1};

// The tables are paired by index: skin i is a checker of a[i] and b[i]. The array references fix
// both lengths at kSkins, so a table of another size does not compile.
std::vector<TextureRef> make_skins(const Color (&a)[VehicleModels::kSkins],
                                   const Color (&b)[VehicleModels::kSkins], int cells) {
    std::vector<TextureRef> out;
    out.reserve(VehicleModels::kSkins);
    for (int i = 0; i < VehicleModels::kSkins; ++i)
        out.push_back(make_checker_texture(a[i], b[i], cells, 32));
    return out;
}

void heavy_model(World& world, GameObject& heavy) {
    // The sports bike of the player's model, in traffic colours set by the skins.
    LowPolyModels::build_bike_and_rider(world, heavy, {1, 1, 1, 1}, {1, 1, 1, 1});
}

// Adds two separate subtrees under `heavy`, one for the machine and one for the rider, so either
// can be moved without the other. Parts with a colour of their own are objects of their own,
// because a merged mesh is added with a single tint.
void light_model(World& world, GameObject& heavy) {
    using LP = LowPolyModels;
    // Each entry gives a mesh, its place, its turn in degrees and its size. The lambda runs once,
    // for the first cruiser; later ones share the result, so it must not be altered for one
    // vehicle.
    static const MeshRef body = [] {
        MeshRef b = LP::unit_box();
        MeshRef c = LP::unit_cylinder();
        return LP::merge("cruiser_body",
                         {
                             {b, {0, 1.9f, 0.2f}, {4, 0, 0}, {0.6f, 0.6f, 5.2f}},    // frame
                             {c, {0, 2.7f, 1.2f}, {90, 0, 0}, {1.4f, 2.0f, 1.2f}},   // tank
                             {b, {0, 2.2f, -2.6f}, {0, 0, 0}, {1.7f, 0.5f, 2.2f}},   // fender
                             {b, {0, 2.3f, 3.1f}, {-35, 0, 0}, {0.3f, 3.0f, 0.3f}},  // fork
                             {c, {0, 1.7f, 0.0f}, {0, 0, 90}, {1.5f, 1.6f, 1.5f}},   // engine
                             {b, {0, 1.2f, 1.6f}, {0, 0, 0}, {2.6f, 0.2f, 0.6f}},    // footboard
                         });
    }();
    // The 90 degrees about z lay the cylinders along x, like an axle. The inner one is smaller
    // across but longer, 0.86 against 0.8, so the hub stands out on both sides of the tyre.
    static const MeshRef wheel = [] {
        return LP::merge("cruiser_wheel",
                         {{LP::unit_cylinder(), {}, {0, 0, 90}, {2.3f, 0.8f, 2.3f}},
                          {LP::unit_cylinder(), {}, {0, 0, 90}, {1.0f, 0.86f, 1.0f}}});
    }();
    // Left and right limbs mirror each other in x. The -35 degrees of the arms lift their front
    // ends by about 1.2 × sin 35 = 0.69, from 5.2 to 5.9, up to the height of the high handlebar.
    static const MeshRef rider = [] {
        MeshRef b = LP::unit_box();
        return LP::merge("cruiser_rider",
                         {
                             {b, {0, 4.5f, -0.9f}, {-6, 0, 0}, {1.9f, 2.3f, 1.1f}},    // torso
                             {b, {0, 3.1f, -0.7f}, {0, 0, 0}, {1.7f, 0.7f, 1.4f}},     // hips
                             {b, {0.65f, 3.0f, 0.4f}, {0, 0, 0}, {0.6f, 0.6f, 2.0f}},  // thighs
                             {b, {-0.65f, 3.0f, 0.4f}, {0, 0, 0}, {0.6f, 0.6f, 2.0f}},
                             {b, {0.8f, 2.0f, 1.5f}, {10, 0, 0}, {0.55f, 1.8f, 0.55f}},  // shins
                             {b, {-0.8f, 2.0f, 1.5f}, {10, 0, 0}, {0.55f, 1.8f, 0.55f}},
                             {b, {1.05f, 5.2f, 0.4f}, {-35, 0, 0}, {0.45f, 0.45f, 2.4f}},  // arms
                             {b, {-1.05f, 5.2f, 0.4f}, {-35, 0, 0}, {0.45f, 0.45f, 2.4f}},
                         });
    }();
    GameObject& crb = LP::add_mesh(world, &heavy, "bike_crb", body, {1, 1, 1, 1});
    // The height 1.15 is half the wheel's 2.3, which rests the tyre on y = 0.
    LP::add_mesh(world, &crb, "wheel_front", wheel, kTyre, {0, 1.15f, 3.6f});
    LP::add_mesh(world, &crb, "wheel_back", wheel, kTyre, {0, 1.15f, -2.7f});
    LP::add_mesh(world, &crb, "seat", LP::unit_box(), kLeather, {0, 2.65f, -1.0f}, {},
                 {1.6f, 0.4f, 2.0f});
    // High, wide bars and twin pipes: the cruiser's outline.
    LP::add_mesh(world, &crb, "handlebar", LP::unit_box(), kChrome, {0, 5.6f, 2.1f}, {},
                 {3.4f, 0.22f, 0.22f});
    for (float side : {-1.0f, 1.0f}) {
        // A riser 2.0 long centred at 4.6 ends near 5.6, the handlebar's height, and its tilt
        // brings the top back from z 2.3 to about 2.1, where the bar is. Move these together.
        LP::add_mesh(world, &crb, "riser", LP::unit_box(), kChrome, {side * 1.5f, 4.6f, 2.3f},
                     {-10, 0, 0}, {0.18f, 2.0f, 0.18f});
        LP::add_mesh(world, &crb, "exhaust", LP::unit_cylinder(), kChrome,
                     {side * 0.9f, 1.3f, -1.8f}, {88, 0, 0}, {0.42f, 3.6f, 0.42f});
    }
    GameObject& lamp = LP::add_mesh(world, &crb, "headlight", LP::unit_sphere(), kLamp,
                                    {0, 3.5f, 3.25f}, {}, {0.9f, 0.9f, 0.5f});
    // Unlit keeps the lamp at its full colour in shade. The material belongs to this renderer, so
    // other spheres keep their lighting.
    lamp.get_component<MeshRenderer>()->material.unlit = true;
    GameObject& tail = LP::add_mesh(world, &crb, "taillight", LP::unit_box(), kTail,
                                    {0, 2.6f, -3.75f}, {}, {0.6f, 0.25f, 0.15f});
    tail.get_component<MeshRenderer>()->material.unlit = true;

    // The rider hangs under `heavy`, not under the bike; the head, helmet and goggles below follow
    // the rider.
    GameObject& biker = LP::add_mesh(world, &heavy, "biker-v3", rider, {1, 1, 1, 1});
    LP::add_mesh(world, &biker, "head", LP::unit_sphere(), kSkin, {0, 6.2f, -0.7f}, {},
                 {1.0f, 1.1f, 1.0f});
    // An open helmet and a beard-dark chin: reads as a different rider from the sports kind.
    LP::add_mesh(world, &biker, "helmet", LP::unit_sphere(), {0.15f, 0.15f, 0.15f, 1},
                 {0, 6.55f, -0.75f}, {}, {1.2f, 0.7f, 1.25f});
    LP::add_mesh(world, &biker, "goggles", LP::unit_box(), {0.05f, 0.05f, 0.06f, 1},
                 {0, 6.3f, -0.2f}, {}, {0.9f, 0.25f, 0.2f});
    // Dressing comes last, once both subtrees are complete, with one name for the machine and one
    // for the rider.
    ModelDressing::apply(world, heavy, "cruiser");
    ModelDressing::apply(world, heavy, "cruiser_rider");
}
}  // namespace

const std::vector<TextureRef>& VehicleModels::bike_skins() {
    // The first five pairs are muted, the second colour 0.1 darker in each channel; the other five
    // pair a strong colour with a contrasting one.
    static const Color a[kSkins] = {{0.55f, 0.55f, 0.58f, 1}, {0.40f, 0.40f, 0.42f, 1},
                                    {0.60f, 0.58f, 0.52f, 1}, {0.35f, 0.35f, 0.40f, 1},
                                    {0.50f, 0.50f, 0.50f, 1}, {0.10f, 0.45f, 0.85f, 1},
                                    {0.95f, 0.75f, 0.10f, 1}, {0.15f, 0.70f, 0.30f, 1},
                                    {0.90f, 0.45f, 0.10f, 1}, {0.60f, 0.20f, 0.75f, 1}};
    static const Color b[kSkins] = {{0.45f, 0.45f, 0.48f, 1}, {0.30f, 0.30f, 0.32f, 1},
                                    {0.50f, 0.48f, 0.42f, 1}, {0.25f, 0.25f, 0.30f, 1},
                                    {0.40f, 0.40f, 0.40f, 1}, {0.90f, 0.92f, 0.95f, 1},
                                    {0.10f, 0.10f, 0.10f, 1}, {0.95f, 0.95f, 0.90f, 1},
                                    {0.20f, 0.20f, 0.22f, 1}, {0.95f, 0.85f, 0.95f, 1}};
    static const std::vector<TextureRef> skins = make_skins(a, b, 2);
    return skins;
}

const std::vector<TextureRef>& VehicleModels::rider_skins() {
    static const Color a[kSkins] = {{0.10f, 0.10f, 0.12f, 1}, {0.75f, 0.12f, 0.12f, 1},
                                    {0.12f, 0.30f, 0.65f, 1}, {0.85f, 0.85f, 0.85f, 1},
                                    {0.20f, 0.50f, 0.20f, 1}, {0.90f, 0.55f, 0.10f, 1},
                                    {0.45f, 0.30f, 0.20f, 1}, {0.55f, 0.15f, 0.55f, 1},
                                    {0.95f, 0.85f, 0.20f, 1}, {0.30f, 0.60f, 0.75f, 1}};
    static const Color b[kSkins] = {{0.25f, 0.25f, 0.28f, 1}, {0.95f, 0.95f, 0.95f, 1},
                                    {0.85f, 0.85f, 0.90f, 1}, {0.15f, 0.15f, 0.15f, 1},
                                    {0.10f, 0.10f, 0.10f, 1}, {0.15f, 0.15f, 0.20f, 1},
                                    {0.35f, 0.22f, 0.15f, 1}, {0.15f, 0.15f, 0.15f, 1},
                                    {0.10f, 0.10f, 0.10f, 1}, {0.95f, 0.95f, 0.95f, 1}};
    static const std::vector<TextureRef> skins = make_skins(a, b, 4);
    return skins;
}

// The cruiser path adds new children on each call and removes none, so call it once per vehicle.
void VehicleModels::build(World& world, GameObject& heavy, Rider kind) {
    if (kind == Rider::heavy)
        heavy_model(world, heavy);
    else
        light_model(world, heavy);
}

}  // namespace skv
