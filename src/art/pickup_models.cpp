/*
 * Builds the pickup templates out of primitive and hand-made meshes. Each builder creates its
 * meshes once in function-local statics, calls shell for the root and trigger child, hangs
 * coloured mesh objects under the trigger, and ends in dressed, which may replace those meshes
 * with a file's model and returns the root. Later calls build new objects that share the same
 * meshes. The table in all ties a level's name to its tag and builder, and find searches it.
 */
#include "art/pickup_models.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "art/low_poly_models.hpp"
#include "art/model_set.hpp"
#include "common/box_collider.hpp"
#include "common/mesh_renderer.hpp"

namespace skv {

namespace {

using Part = LowPolyModels::Part;

// Channels run from 0 to 1 with alpha last. The colours are shared between templates: changing
// kGold recolours the star, the coin, the fuel spout and the revive ring.
constexpr Color kGold{1.0f, 0.80f, 0.15f, 1};
constexpr Color kDeepGold{0.80f, 0.55f, 0.05f, 1};
constexpr Color kMetal{0.78f, 0.80f, 0.84f, 1};
constexpr Color kWhite{0.96f, 0.96f, 0.96f, 1};
constexpr Color kRed{0.88f, 0.12f, 0.12f, 1};
constexpr Color kDark{0.12f, 0.12f, 0.14f, 1};
constexpr Color kShield{0.20f, 0.55f, 1.0f, 1};
constexpr Color kBoost{0.227f, 0.964f, 0.262f, 1};
constexpr Color kSlow{0.35f, 0.55f, 1.0f, 1};

// Adds a triangle whose front faces along `facing`.
void triangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 facing) {
    // The winding follows from the corners, so callers may list them in either order. For (0,0,0),
    // (1,0,0), (0,1,0) the cross product is (0,0,1): facing +z keeps the order, facing -z gives a
    // dot of -1 and swaps b and c.
    Vec3 n = cross(b - a, c - a);
    if (dot(n, facing) < 0) std::swap(b, c);
    Vec3 normal = facing.normalized();
    // Taken before the vertices go in, so the indices point at this triangle's own three; a second
    // triangle starts at 3. Corners are never shared, which keeps a flat normal on each face and a
    // hard edge between faces.
    auto base = uint32_t(m.vertices.size());
    for (Vec3 p : {a, b, c}) m.vertices.push_back({p, normal, {p.x * 0.1f, p.y * 0.1f}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A flat outline round its centre (x, y), extruded `depth` along z, flat shaded.
MeshRef extrude(std::string name, const std::vector<Vec2>& outline, float depth) {
    auto m = std::make_shared<MeshData>();
    m->name = std::move(name);
    float hz = depth * 0.5f;
    size_t n = outline.size();
    // Each edge gives four triangles: a slice of the front and back fans round (0, 0), and two for
    // the side wall. The outline must therefore be fully visible from (0, 0), as a star's is. The
    // modulo joins the last point to the first.
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % n];
        Vec3 fa{a.x, a.y, hz}, fb{b.x, b.y, hz}, ba{a.x, a.y, -hz}, bb{b.x, b.y, -hz};
        triangle(*m, {0, 0, hz}, fa, fb, {0, 0, 1});
        triangle(*m, {0, 0, -hz}, ba, bb, {0, 0, -1});
        // A perpendicular of the edge, flipped if it points toward the centre; a + b is twice the
        // edge's midpoint. The edge (1,-1) to (1,1) gives (2,0), and the dot of 4 keeps it. Listed
        // the other way it gives (-2,0), the dot is -4 and it is flipped, so the outline may run
        // either way round.
        Vec3 out{b.y - a.y, a.x - b.x, 0};
        if (dot(out, Vec3{a.x + b.x, a.y + b.y, 0}) < 0) out = out * -1.0f;
        triangle(*m, fa, fb, bb, out);
        triangle(*m, fa, bb, ba, out);
    }
    return m;
}

// A wedge rising along +z from the ground to `height`, `width` across.
MeshRef wedge(float width, float length, float height) {
    auto m = std::make_shared<MeshData>();
    m->name = "ramp";
    float hx = width * 0.5f, hz = length * 0.5f;
    // a to d are the ground corners, with a and b at the low end; e and f are the top edge above d
    // and c.
    Vec3 a{-hx, 0, -hz}, b{hx, 0, -hz}, c{hx, 0, hz}, d{-hx, 0, hz};
    Vec3 e{-hx, height, hz}, f{hx, height, hz};
    // For width 10, length 12 and height 3.5 the product is (0, -120, 35). The flip makes it (0,
    // 120, -35), which points up and back toward the low end.
    Vec3 slope = cross(f - b, a - b);
    if (slope.y < 0) slope = slope * -1.0f;
    triangle(*m, a, b, f, slope);
    triangle(*m, a, f, e, slope);
    triangle(*m, d, c, f, {0, 0, 1});
    triangle(*m, d, f, e, {0, 0, 1});
    triangle(*m, b, c, f, {1, 0, 0});
    triangle(*m, a, d, e, {-1, 0, 0});
    triangle(*m, a, b, c, {0, -1, 0});
    triangle(*m, a, c, d, {0, -1, 0});
    return m;
}

std::vector<Vec2> star_outline(float outer, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, outer and inner by turns. Sine for x and cosine for y put
        // point 0 at (0, outer), so one tip points straight up.
        float a = float(i) * 3.14159265f / 5;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({std::sin(a) * r, std::cos(a) * r});
    }
    return pts;
}

// The root (the copy a pickup removes) and its tagged trigger child. An upright pickup's
// root is turned by (270, yaw, roll); its child turns back, so the model stands up.
GameObject& shell(World& w, const std::string& name, std::string_view tag, bool upright,
                  Vec3 box_centre, Vec3 box_size) {
    // The root is created without a parent and carries no mesh or tag of its own.
    GameObject& root = w.create_object(name);
    // The child's name is put together in place: a copy made mid-race allocates nothing.
    constexpr std::string_view kSuffix = "_trigger";
    char buffer[64];
    // At most 56 characters of the name are kept, leaving room for the 8 of the suffix; a longer
    // name is cut. copy writes no terminator, so the view below is given its length: "star" makes
    // 4 + 8 = 12.
    const size_t kept = name.copy(buffer, sizeof buffer - kSuffix.size());
    kSuffix.copy(buffer + kept, kSuffix.size());
    GameObject& trigger = w.create_object(std::string_view(buffer, kept + kSuffix.size()), &root);
    trigger.set_tag(std::string(tag));
    // With the root's 270 this completes a full turn about x. It sits on the trigger, so the box
    // and the meshes turn together and both can be laid out in the axes of the standing model.
    if (upright) trigger.set_local_euler({90, 0, 0});
    BoxCollider& box = trigger.add_component<BoxCollider>();
    box.is_trigger = true;
    box.center = box_centre;
    box.size = box_size;
    return trigger;
}

GameObject& mesh(World& w, GameObject& parent, const std::string& name, MeshRef m, Color c,
                 bool unlit = false) {
    // The child is handed back so that a builder can still move it or give it a texture. One mesh
    // object has one colour, which is why parts of different colours are merged separately.
    GameObject& o = LowPolyModels::add_mesh(w, &parent, name, std::move(m), c);
    o.get_component<MeshRenderer>()->material.unlit = unlit;
    return o;
}

// The template's root, with the model of its name laid over it where the world has one.
GameObject& dressed(World& w, GameObject& trigger) {
    // Call this last: a model's nodes are matched to objects by name, so the trigger and its mesh
    // children have to exist by then. The result is ignored on purpose of the fallback, since a
    // failed apply changes nothing and the primitive meshes stay.
    GameObject& root = *trigger.parent();
    ModelDressing::apply(w, root, root.name());
    return root;
}

}  // namespace

std::span<const PickupModels::Entry> PickupModels::all() {
    // The table is static, so the span and the pointers from find stay valid for the whole run.
    // Each tag here is also passed to shell by the builder, and the two must agree.
    static constexpr Entry table[] = {
        {"checkpoint", "Check_point", &PickupModels::checkpoint},
        {"star", "Star", &PickupModels::star},
        {"cash", "Cash", &PickupModels::cash},
        {"fuel", "Fuel", &PickupModels::fuel},
        {"shield", "Shield", &PickupModels::shield},
        {"health_pack", "Health_pack", &PickupModels::health_pack},
        {"boost", "Boost", &PickupModels::boost},
        {"slow_motion", "Slow_motion", &PickupModels::slow_motion},
        {"revive", "Revive", &PickupModels::revive},
        {"stunt_ramp", "Stunt", &PickupModels::stunt_ramp},
    };
    return table;
}

// Matches the level file's name exactly and not the tag: "star" is found, "Star" gives null.
const PickupModels::Entry* PickupModels::find(std::string_view name) {
    for (const Entry& e : all())
        if (e.name == name) return &e;
    return nullptr;
}

// Written out by hand in the table's order, so a template added to the table has to be added here
// too.
std::string_view PickupModels::name_list() {
    return "checkpoint, star, cash, fuel, shield, health_pack, boost, slow_motion, revive, "
           "stunt_ramp";
}

// A gate over the lane: two posts from the ground and a chequered banner, 10.5 above the
// waypoint at its root.
GameObject& PickupModels::checkpoint(World& w) {
    static const MeshRef posts = LowPolyModels::merge(
        "checkpoint_posts", {{LowPolyModels::unit_cylinder(), {-6, -4.5f, 0}, {}, {0.7f, 12, 0.7f}},
                             {LowPolyModels::unit_cylinder(), {6, -4.5f, 0}, {}, {0.7f, 12, 0.7f}},
                             {LowPolyModels::unit_sphere(), {-6, 1.9f, 0}, {}, {1.2f, 1.2f, 1.2f}},
                             {LowPolyModels::unit_sphere(), {6, 1.9f, 0}, {}, {1.2f, 1.2f, 1.2f}}});
    // The size is built into the mesh, so the banner's object needs a position but no scale.
    static const MeshRef banner = make_box({12.6f, 2.6f, 0.5f});
    static const TextureRef chequer =
        make_checker_texture({1.0f, 0.55f, 0.05f, 1}, {0.98f, 0.98f, 0.98f, 1}, 8, 32);
    // The box reaches from -10.5, the ground below the root, up to 0.5, and spans x from -6 to 6,
    // the centre lines of the posts.
    GameObject& t = shell(w, "checkpoint", "Check_point", true, {0, -5, 0}, {12, 11, 3});
    mesh(w, t, "posts", posts, kMetal);
    GameObject& b = mesh(w, t, "banner", banner, kWhite);
    b.set_local_position({0, 0.3f, 0});
    b.get_component<MeshRenderer>()->material.main_texture = chequer;
    return dressed(w, t);
}

// A five-pointed gold star standing across the road.
GameObject& PickupModels::star(World& w) {
    static const MeshRef body = extrude("star", star_outline(2.3f, 1.0f), 0.8f);
    GameObject& t = shell(w, "star", "Star", false, {0, 1.5f, 0}, {5, 6, 3});
    // Raised by 2.2, the top tip stands at 4.5 and the two lowest tips at about 0.34, clear of the
    // root's height.
    mesh(w, t, "star_body", body, kGold).set_local_position({0, 2.2f, 0});
    return dressed(w, t);
}

// A big gold coin with a dollar mark on both faces, 6.75 above the waypoint at its root.
GameObject& PickupModels::cash(World& w) {
    static const MeshRef coin = LowPolyModels::merge(
        "coin", {{LowPolyModels::unit_cylinder(), {}, {90, 0, 0}, {5.2f, 0.6f, 5.2f}}});
    static const MeshRef mark = [] {
        MeshRef b = LowPolyModels::unit_box();
        std::vector<Part> parts;
        // The coin is 0.6 thick with faces at 0.3 and -0.3. Bars 0.12 deep centred on 0.36 start
        // at the face and stand out to 0.42.
        for (float z : {0.36f, -0.36f}) {
            parts.push_back({b, {0, 0, z}, {}, {0.35f, 3.4f, 0.12f}});         // the stroke
            parts.push_back({b, {0, 1.0f, z}, {}, {1.8f, 0.4f, 0.12f}});       // top bar
            parts.push_back({b, {0, 0, z}, {}, {1.8f, 0.4f, 0.12f}});          // middle bar
            parts.push_back({b, {0, -1.0f, z}, {}, {1.8f, 0.4f, 0.12f}});      // bottom bar
            // The upper bow joins top and middle bars on the -x side and the lower one joins
            // middle and bottom on +x, which draws an S seen from +z with x to the right.
            parts.push_back({b, {-0.75f, 0.5f, z}, {}, {0.4f, 1.0f, 0.12f}});  // upper bow
            parts.push_back({b, {0.75f, -0.5f, z}, {}, {0.4f, 1.0f, 0.12f}});  // lower bow
        }
        return LowPolyModels::merge("dollar", parts);
    }();
    // Spans -7 to 2 in height, so with the root 6.75 up it reaches 0.25 below the waypoint.
    GameObject& t = shell(w, "cash", "Cash", true, {0, -2.5f, 0}, {5.5f, 9, 3});
    mesh(w, t, "coin", coin, kGold);
    mesh(w, t, "dollar", mark, kDeepGold);
    return dressed(w, t);
}

// A red jerrycan.
GameObject& PickupModels::fuel(World& w) {
    static const MeshRef can = LowPolyModels::merge(
        "jerrycan", {{LowPolyModels::unit_box(), {0, 0.6f, 0}, {}, {3.2f, 4.2f, 1.8f}},
                     {LowPolyModels::unit_box(), {0, 3.0f, 0}, {}, {1.8f, 0.5f, 0.5f}}});
    // Turning by -30 about z leans the spout toward +x, away from the can's middle.
    static const MeshRef spout = LowPolyModels::merge(
        "spout",
        {{LowPolyModels::unit_cylinder(), {1.1f, 3.0f, 0}, {0, 0, -30}, {0.5f, 0.9f, 0.5f}}});
    GameObject& t = shell(w, "fuel", "Fuel", false, {0, 0.5f, 0}, {4, 6, 3});
    mesh(w, t, "can", can, kRed);
    mesh(w, t, "spout", spout, kGold);
    return dressed(w, t);
}

// A blue knight's shield with a white stripe.
GameObject& PickupModels::shield(World& w) {
    // The lower box stands on its corner: its diagonal, 2.4 times 1.414, is about 3.39 and so
    // nearly matches the upper box's width of 3.4. The point ends near -1.8.
    static const MeshRef plate = LowPolyModels::merge(
        "shield_plate",
        {{LowPolyModels::unit_box(), {0, 1.4f, 0}, {}, {3.4f, 2.6f, 0.5f}},
         {LowPolyModels::unit_box(), {0, -0.1f, 0}, {0, 0, 45}, {2.4f, 2.4f, 0.5f}}});
    // At 0.7 deep against the plate's 0.5, the stripe stands out 0.1 on both faces instead of
    // lying level with them.
    static const MeshRef stripe = LowPolyModels::merge(
        "shield_stripe", {{LowPolyModels::unit_box(), {0, 0.9f, 0}, {}, {0.6f, 3.6f, 0.7f}},
                          {LowPolyModels::unit_box(), {0, 1.7f, 0}, {}, {2.8f, 0.5f, 0.7f}}});
    GameObject& t = shell(w, "shield", "Shield", false, {0, 0.5f, 0}, {4.5f, 6, 3});
    mesh(w, t, "plate", plate, kShield);
    mesh(w, t, "stripe", stripe, kWhite);
    return dressed(w, t);
}

// A white first-aid box with a red cross on every side.
GameObject& PickupModels::health_pack(World& w) {
    static const MeshRef box = LowPolyModels::merge(
        "aid_box", {{LowPolyModels::unit_box(), {0, 0.5f, 0}, {}, {3.4f, 2.6f, 2.2f}},
                    {LowPolyModels::unit_box(), {0, 2.0f, 0}, {}, {1.4f, 0.4f, 0.4f}}});
    static const MeshRef cross_mark = [] {
        MeshRef b = LowPolyModels::unit_box();
        // The bars run right through the box: 2.3 deep in a depth of 2.2 and 3.5 wide in a width
        // of 3.4, so they show 0.05 beyond each face.
        return LowPolyModels::merge("aid_cross", {{b, {0, 0.5f, 0}, {}, {0.6f, 1.8f, 2.3f}},
                                                  {b, {0, 0.5f, 0}, {}, {1.8f, 0.6f, 2.3f}},
                                                  {b, {0, 0.5f, 0}, {}, {3.5f, 0.6f, 0.6f}}});
    }();
    GameObject& t = shell(w, "health_pack", "Health_pack", false, {0, 0.5f, 0}, {4, 5, 3});
    mesh(w, t, "box", box, kWhite);
    mesh(w, t, "cross", cross_mark, kRed);
    return dressed(w, t);
}

// Two green chevrons pointing up on a dark disc.
GameObject& PickupModels::boost(World& w) {
    static const MeshRef chevrons = [] {
        MeshRef b = LowPolyModels::unit_box();
        std::vector<Part> parts;
        // A bar turned by +45 about z rises toward -x; its twin leans the other way.
        Vec3 lean = Quat::euler({0, 0, 45}).rotate({0, 1, 0});
        // The lean is measured, so the chevrons point up whichever way a positive turn goes. If
        // the +45 bar rises toward -x it is placed at +0.55, its twin at -0.55, and their tops
        // meet in the middle.
        float side = lean.x < 0 ? 1.0f : -1.0f;
        for (float y : {-0.4f, 1.1f}) {
            parts.push_back({b, {side * 0.55f, y, 0.2f}, {0, 0, 45}, {0.6f, 1.9f, 0.5f}});
            parts.push_back({b, {-side * 0.55f, y, 0.2f}, {0, 0, -45}, {0.6f, 1.9f, 0.5f}});
        }
        return LowPolyModels::merge("chevrons", parts);
    }();
    static const MeshRef disc = LowPolyModels::merge(
        "boost_disc",
        {{LowPolyModels::unit_cylinder(), {0, 0.4f, -0.2f}, {90, 0, 0}, {4.4f, 0.3f, 4.4f}}});
    GameObject& t = shell(w, "boost", "Boost", false, {0, 0.5f, 0}, {4.5f, 6, 3});
    mesh(w, t, "disc", disc, kDark);
    // Unlit, so the chevrons' colour does not depend on the light; the disc behind them is lit.
    mesh(w, t, "chevrons", chevrons, kBoost, true);
    return dressed(w, t);
}

// A blue stopwatch.
GameObject& PickupModels::slow_motion(World& w) {
    static const MeshRef rim = LowPolyModels::merge(
        "watch_rim",
        {{LowPolyModels::unit_cylinder(), {0, 0.4f, 0}, {90, 0, 0}, {4.2f, 0.6f, 4.2f}},
         {LowPolyModels::unit_box(), {0, 2.8f, 0}, {}, {0.8f, 0.7f, 0.6f}}});
    static const MeshRef face = LowPolyModels::merge(
        "watch_face",
        {{LowPolyModels::unit_cylinder(), {0, 0.4f, 0}, {90, 0, 0}, {3.4f, 0.7f, 3.4f}}});
    // Rim, face and hands are 0.6, 0.7 and 0.8 thick about the same plane, so each layer stands
    // 0.05 out of the one below and the watch reads from both sides.
    static const MeshRef hands = LowPolyModels::merge(
        "watch_hands", {{LowPolyModels::unit_box(), {0, 1.0f, 0}, {}, {0.3f, 1.3f, 0.8f}},
                        {LowPolyModels::unit_box(), {0.45f, 0.4f, 0}, {}, {0.95f, 0.3f, 0.8f}}});
    GameObject& t = shell(w, "slow_motion", "Slow_motion", false, {0, 0.5f, 0}, {4.5f, 6, 3});
    mesh(w, t, "rim", rim, kSlow);
    mesh(w, t, "face", face, kWhite);
    mesh(w, t, "hands", hands, kDark);
    return dressed(w, t);
}

// A red heart in a gold ring.
GameObject& PickupModels::revive(World& w) {
    // Two flattened spheres form the lobes, and the box on its corner forms the point, which ends
    // near 0.75.
    static const MeshRef heart = LowPolyModels::merge(
        "heart", {{LowPolyModels::unit_sphere(), {-0.65f, 2.6f, 0}, {}, {1.5f, 1.5f, 1.0f}},
                  {LowPolyModels::unit_sphere(), {0.65f, 2.6f, 0}, {}, {1.5f, 1.5f, 1.0f}},
                  {LowPolyModels::unit_box(), {0, 1.85f, 0}, {0, 0, 45}, {1.55f, 1.55f, 0.9f}}});
    static const MeshRef ring = [] {
        std::vector<Part> parts;
        for (int i = 0; i < 12; ++i) {
            float a = float(i) * 30;
            // The bar's place and its own turn use the same angle, so it stays tangent to the
            // ring. Twelve bars at radius 2.3 need a length of 2 * 2.3 * tan(15), about 1.23, to
            // meet; 1.25 closes the ring with a slight overlap.
            Vec3 at = Quat::euler({0, 0, a}).rotate({0, 2.3f, 0});
            parts.push_back({LowPolyModels::unit_box(),
                             at + Vec3{0, 2.2f, 0},
                             {0, 0, a},
                             {1.25f, 0.35f, 0.35f}});
        }
        return LowPolyModels::merge("revive_ring", parts);
    }();
    GameObject& t = shell(w, "revive", "Revive", false, {0, 1.5f, 0}, {5, 6, 3});
    mesh(w, t, "heart", heart, kRed);
    mesh(w, t, "ring", ring, kGold, true);
    return dressed(w, t);
}

// A striped ramp rising toward the direction of travel.
GameObject& PickupModels::stunt_ramp(World& w) {
    static const MeshRef ramp = wedge(10, 12, 3.5f);
    static const TextureRef stripes =
        make_checker_texture({0.98f, 0.80f, 0.10f, 1}, {0.10f, 0.10f, 0.10f, 1}, 4, 32);
    // The trigger covers the ramp's whole footprint and rises to 4, half a unit above its top
    // edge.
    GameObject& t = shell(w, "stunt_ramp", "Stunt", false, {0, 2, 0}, {10, 4, 12});
    mesh(w, t, "ramp", ramp, kWhite).get_component<MeshRenderer>()->material.main_texture = stripes;
    return dressed(w, t);
}

}  // namespace skv
