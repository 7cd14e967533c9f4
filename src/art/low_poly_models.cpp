/*
 * Makes the basic meshes, bakes several of them into one where they share a colour, and assembles
 * bikes with riders, trees, rocks and buildings from them. The basic shapes and the merged bike,
 * wheel and rider meshes are built on first use and then shared by all objects that show them.
 * Size and colour therefore belong to each object's transform and material, and editing a shared
 * mesh would change every user of it. All visible pieces are created through add_mesh, which
 * returns the object so that callers can adjust its renderer or hang children on it.
 */
#include "art/low_poly_models.hpp"

#include <cmath>

#include "art/model_set.hpp"
#include "common/world.hpp"

namespace skv {

namespace {
constexpr Color kTyre{0.08f, 0.08f, 0.09f, 1};
constexpr Color kMetal{0.62f, 0.64f, 0.68f, 1};
constexpr Color kSeat{0.12f, 0.10f, 0.09f, 1};
constexpr Color kSkin{0.93f, 0.75f, 0.62f, 1};
constexpr Color kVisor{0.10f, 0.14f, 0.20f, 1};
constexpr Color kLamp{1.0f, 0.95f, 0.70f, 1};
}  // namespace

MeshRef LowPolyModels::unit_box() {
    static const MeshRef m = make_box();
    return m;
}

MeshRef LowPolyModels::unit_cylinder() {
    static const MeshRef m = make_cylinder(0.5f, 1, 14);
    return m;
}

MeshRef LowPolyModels::unit_sphere() {
    static const MeshRef m = make_sphere(0.5f, 12);
    return m;
}

// The base ring lies at y 0 and the tip at y 1, so a cone is placed by its foot. Only the sloping
// sides are built; no disc closes the base.
MeshRef LowPolyModels::unit_cone() {
    static const MeshRef m = [] {
        auto out = std::make_shared<MeshData>();
        out->name = "cone";
        constexpr int kSides = 12;
        // A side runs 0.5 outward for 1 down, and (1, 0.5) is perpendicular to (0.5, -1). Scaled
        // to unit length the normal is about 0.894 outward and 0.447 up.
        const float slope = 1 / std::sqrt(1.25f);  // the side's normal (1, 0.5) made unit
        for (int i = 0; i < kSides; ++i) {
            float a0 = 2 * kPi * float(i) / kSides, a1 = 2 * kPi * float(i + 1) / kSides;
            // All three corners take the normal at the middle of the side, 15 degrees for the
            // first one, which shades each side flat. That is why neighbouring sides can't share
            // vertices.
            float am = (a0 + a1) * 0.5f;
            Vec3 n{std::sin(am) * slope, 0.5f * slope, std::cos(am) * slope};
            auto base = uint32_t(out->vertices.size());
            out->vertices.push_back({{0.5f * std::sin(a0), 0, 0.5f * std::cos(a0)}, n, {0, 0}});
            out->vertices.push_back({{0, 1, 0}, n, {0.5f, 1}});
            out->vertices.push_back({{0.5f * std::sin(a1), 0, 0.5f * std::cos(a1)}, n, {1, 0}});
            // Wound like the primitive shapes: the cross product of the edges faces out.
            const auto& v = out->vertices;
            Vec3 c = cross(v[base + 1].position - v[base].position,
                           v[base + 2].position - v[base].position);
            // For the first side the cross product is about (-0.07, -0.13, -0.25), against the
            // outward normal, so the last two indices are swapped. Without this the side would
            // face inward.
            if (dot(c, n) < 0)
                out->indices.insert(out->indices.end(), {base, base + 2, base + 1});
            else
                out->indices.insert(out->indices.end(), {base, base + 1, base + 2});
        }
        return MeshRef(out);
    }();
    return m;
}

// Bakes each part's scale, rotation and position into a new mesh and leaves the sources untouched.
// The result is drawn with a single material, so only parts of one colour belong together. Parts
// with a null mesh are skipped. Scales must be above zero on each axis: the normals are divided by
// them, and a negative one would mirror the triangles without turning their winding.
MeshRef LowPolyModels::merge(std::string name, const std::vector<Part>& parts) {
    auto out = std::make_shared<MeshData>();
    out->name = std::move(name);
    // Counts first so that the vectors are allocated once, before the copying starts.
    size_t vertices = 0, indices = 0;
    for (const Part& p : parts)
        if (p.mesh) {
            vertices += p.mesh->vertices.size();
            indices += p.mesh->indices.size();
        }
    out->vertices.reserve(vertices);
    out->indices.reserve(indices);
    for (const Part& p : parts) {
        if (!p.mesh) continue;
        Quat r = Quat::euler(p.euler);
        Mat4 m = Mat4::trs(p.position, r, p.scale);
        // Each source mesh numbers its vertices from 0, so its indices move up by the number
        // already written: after 24 vertices, index 3 becomes 27. Read this before the part's
        // vertices are added.
        auto base = uint32_t(out->vertices.size());
        for (const Vertex& v : p.mesh->vertices) {
            Vertex w = v;
            w.position = m.transform_point(v.position);
            // Normals go through the inverse transpose: rotate the normal divided by the scale.
            Vec3 n{v.normal.x / p.scale.x, v.normal.y / p.scale.y, v.normal.z / p.scale.z};
            // The division changes the length, so it is restored here: a normal (0, 1, 0) under a
            // y scale of 0.8 is 1.25 long before this.
            w.normal = r.rotate(n).normalized();
            out->vertices.push_back(w);
        }
        for (uint32_t i : p.mesh->indices) out->indices.push_back(base + i);
    }
    return out;
}

// Here the rotation comes before the scale. The mesh is held by reference and not copied, while
// the colour goes to this object's own material.
GameObject& LowPolyModels::add_mesh(World& world, GameObject* parent, const std::string& name,
                                    MeshRef mesh, Color color, Vec3 position, Vec3 euler,
                                    Vec3 scale) {
    GameObject& o = world.create_object(name, parent);
    o.set_local_position(position);
    o.set_local_euler(euler);
    o.set_local_scale(scale);
    MeshRenderer& r = o.add_component<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material.color = color;
    return o;
}

// Hangs two separate children on `heavy`, the bike and the rider, so that either can be moved
// without the other while both follow `heavy`. Coordinates have the ground at y 0 and the front
// toward +z. The three merged meshes are shared by all bikes; only the colours and the dressing
// differ between calls.
void LowPolyModels::build_bike_and_rider(World& world, GameObject& heavy, Color bike, Color suit,
                                         int model) {
    static const MeshRef body = [] {
        MeshRef b = unit_box();
        return merge("bike_body",
                     {
                         {b, {0, 2.2f, 0.1f}, {8, 0, 0}, {0.7f, 0.8f, 4.4f}},       // frame
                         {b, {0, 3.05f, 0.9f}, {-4, 0, 0}, {1.6f, 1.1f, 2.0f}},     // tank
                         {b, {0, 3.2f, 2.25f}, {-20, 0, 0}, {1.5f, 1.5f, 0.9f}},    // fairing
                         {b, {0, 3.05f, -2.2f}, {-10, 0, 0}, {1.1f, 0.6f, 1.7f}},   // tail
                         {b, {0, 2.1f, 2.75f}, {-22, 0, 0}, {0.35f, 2.4f, 0.35f}},  // fork
                         {b, {0, 1.55f, -1.5f}, {-12, 0, 0}, {0.4f, 0.4f, 2.4f}},   // swing arm
                         {b, {0, 1.9f, 0.0f}, {0, 0, 0}, {1.2f, 1.2f, 1.4f}},       // engine
                     });
    }();
    // Both cylinders are turned 90 degrees about z to put the axle along x. The inner one is 0.62
    // wide against 0.55, so it shows as a hub 0.035 proud on each side.
    static const MeshRef wheel = [] {
        return merge("wheel", {{unit_cylinder(), {}, {0, 0, 90}, {2.6f, 0.55f, 2.6f}},
                               {unit_cylinder(), {}, {0, 0, 90}, {1.2f, 0.62f, 1.2f}}});
    }();
    // The whole suit is one mesh because it takes one colour; skin and visor have their own and
    // are added as children below.
    static const MeshRef rider = [] {
        MeshRef b = unit_box();
        return merge("rider_suit",
                     {
                         {b, {0, 4.65f, -0.35f}, {28, 0, 0}, {1.6f, 2.2f, 1.0f}},      // torso
                         {b, {0, 3.6f, -0.95f}, {0, 0, 0}, {1.5f, 0.8f, 1.2f}},        // hips
                         {b, {0.62f, 3.55f, -0.1f}, {-8, 0, 0}, {0.55f, 0.6f, 1.9f}},  // thighs
                         {b, {-0.62f, 3.55f, -0.1f}, {-8, 0, 0}, {0.55f, 0.6f, 1.9f}},
                         {b, {0.72f, 2.65f, 0.75f}, {-15, 0, 0}, {0.5f, 1.8f, 0.5f}},  // shins
                         {b, {-0.72f, 2.65f, 0.75f}, {-15, 0, 0}, {0.5f, 1.8f, 0.5f}},
                         {b, {0.9f, 4.85f, 0.75f}, {22, 0, 0}, {0.45f, 0.45f, 2.1f}},  // arms
                         {b, {-0.9f, 4.85f, 0.75f}, {22, 0, 0}, {0.45f, 0.45f, 2.1f}},
                     });
    }();

    GameObject& crb = add_mesh(world, &heavy, "bike_crb", body, bike);
    // Height 1.3 is half of the wheel's 2.6 diameter, so the tyres touch y 0.
    add_mesh(world, &crb, "wheel_front", wheel, kTyre, {0, 1.3f, 3.0f});
    add_mesh(world, &crb, "wheel_back", wheel, kTyre, {0, 1.3f, -2.7f});
    add_mesh(world, &crb, "seat", unit_box(), kSeat, {0, 3.15f, -0.9f}, {-4, 0, 0},
             {1.25f, 0.35f, 1.8f});
    add_mesh(world, &crb, "handlebar", unit_box(), kMetal, {0, 4.05f, 1.85f}, {},
             {2.7f, 0.22f, 0.22f});
    add_mesh(world, &crb, "exhaust", unit_cylinder(), kMetal, {0.75f, 1.7f, -1.9f}, {80, 0, 0},
             {0.45f, 2.4f, 0.45f});
    GameObject& lamp = add_mesh(world, &crb, "headlight", unit_sphere(), kLamp, {0, 3.35f, 2.75f},
                                {}, {0.6f, 0.6f, 0.4f});
    // Keeps the lamp bright regardless of the light falling on it.
    lamp.get_component<MeshRenderer>()->material.unlit = true;

    GameObject& biker = add_mesh(world, &heavy, "biker-v3", rider, suit);
    add_mesh(world, &biker, "head", unit_sphere(), kSkin, {0, 6.0f, 0.3f}, {}, {1.0f, 1.1f, 1.0f});
    add_mesh(world, &biker, "helmet", unit_sphere(), suit, {0, 6.1f, 0.25f}, {},
             {1.35f, 1.3f, 1.45f});
    // The visor's front, near z 1.0, just clears the helmet's at 0.25 + 0.725 = 0.975; set further
    // back it would vanish inside.
    add_mesh(world, &biker, "visor", unit_box(), kVisor, {0, 6.1f, 0.85f}, {10, 0, 0},
             {1.0f, 0.42f, 0.3f});
    // Both calls receive `heavy` itself, so they come after the bike and the rider have been
    // attached.
    ModelDressing::apply(world, heavy, ModelDressing::bike(model));
    ModelDressing::apply(world, heavy, "rider");
}

// `position` is the foot of the trunk. `size` scales the whole group, so the parts keep their
// proportions: the top is at 15.5 for size 1 and at 31 for size 2.
GameObject& LowPolyModels::tree(World& world, GameObject* parent, Vec3 position, float size) {
    GameObject& t = world.create_object("tree", parent);
    t.set_local_position(position);
    t.set_local_scale({size, size, size});
    add_mesh(world, &t, "trunk", unit_cylinder(), {0.42f, 0.29f, 0.18f, 1}, {0, 3, 0}, {},
             {1.2f, 6, 1.2f});
    add_mesh(world, &t, "crown", unit_sphere(), {0.20f, 0.50f, 0.22f, 1}, {0, 9, 0}, {}, {7, 8, 7});
    add_mesh(world, &t, "crown_top", unit_sphere(), {0.25f, 0.58f, 0.25f, 1}, {0, 13, 0}, {},
             {4.5f, 5, 4.5f});
    return t;
}

GameObject& LowPolyModels::rock(World& world, GameObject* parent, Vec3 position, float size,
                                float yaw) {
    GameObject& r = add_mesh(world, parent, "rock", unit_sphere(), {0.52f, 0.50f, 0.48f, 1},
                             position, {0, yaw, 8}, {size * 1.6f, size, size * 1.2f});
    return r;
}

// `position` is the middle of the base. The size is applied to the parts and not to the root, so
// the roof stays 1 thick with a 0.5 overhang on any building: for {20, 30, 10} it is a 21 by 11
// slab from y 30 to 31.
GameObject& LowPolyModels::building(World& world, GameObject* parent, Vec3 position, Vec3 size,
                                    float yaw, Color color) {
    GameObject& b = world.create_object("building", parent);
    b.set_local_position(position);
    b.set_local_euler({0, yaw, 0});
    add_mesh(world, &b, "walls", unit_box(), color, {0, size.y * 0.5f, 0}, {}, size);
    add_mesh(world, &b, "roof", unit_box(), {0.35f, 0.22f, 0.18f, 1}, {0, size.y + 0.5f, 0}, {},
             {size.x + 1, 1, size.z + 1});
    return b;
}

}  // namespace skv
