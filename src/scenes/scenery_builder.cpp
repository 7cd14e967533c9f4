/*
 * Dresses a race scene around its road: chooses colours by setting and light, lays the ground and
 * gathers props into merged meshes. The constructor measures the road's bounds and sorts its
 * points into a grid; build() then fixes the shore, lays the ground and runs the method of the
 * level's setting. Parts handed to put() only collect in batches_, and finish() turns them into
 * scene objects, so it has to come last. The helpers draw from one random generator, so adding or
 * reordering a draw changes everything placed after it.
 */
#include "scenes/scenery_builder.hpp"

#include <algorithm>
#include <cmath>

#include <array>
#include <mutex>

#include "art/surface_textures.hpp"
#include "common/camera.hpp"
#include "common/light.hpp"
#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "formats/track_layout.hpp"
#include "scenes/race_scene_builder.hpp"

namespace skv {

using Setting = ScenerySettings::Setting;

GroundLook SceneryBuilder::ground_look(Setting s) {
    switch (s) {
        case Setting::meadow:
            return GroundLook::grass;
        case Setting::mountain:
            return GroundLook::alpine;
        case Setting::coast:
        case Setting::desert:
            return GroundLook::sand;
        // These two share the paving returned after the switch.
        case Setting::harbour:
        case Setting::city:
            break;
    }
    return GroundLook::paving;
}

SceneryBuilder::Palette SceneryBuilder::palette(const ScenerySettings& s) {
    Palette p;
    switch (s.setting) {
        case Setting::meadow:
            // The braces give only the five colours and reset the rest to Palette's defaults, so a
            // setting with its own fog range or sun must set them after this assignment.
            p = {{0.36f, 0.55f, 0.27f, 1},
                 {0.33f, 0.51f, 0.25f, 1},
                 {0.35f, 0.55f, 0.85f, 1},
                 {0.80f, 0.87f, 0.95f, 1},
                 {0.78f, 0.85f, 0.93f, 1}};
            break;
        case Setting::harbour:
            p = {{0.58f, 0.58f, 0.56f, 1},
                 {0.52f, 0.53f, 0.52f, 1},
                 {0.30f, 0.50f, 0.80f, 1},
                 {0.78f, 0.86f, 0.94f, 1},
                 {0.75f, 0.82f, 0.90f, 1}};
            break;
        case Setting::coast:
            p = {{0.90f, 0.82f, 0.60f, 1},
                 {0.86f, 0.78f, 0.56f, 1},
                 {0.22f, 0.52f, 0.90f, 1},
                 {0.75f, 0.90f, 0.98f, 1},
                 {0.80f, 0.90f, 0.96f, 1}};
            break;
        case Setting::mountain:
            p = {{0.32f, 0.45f, 0.28f, 1},
                 {0.36f, 0.44f, 0.30f, 1},
                 {0.25f, 0.42f, 0.72f, 1},
                 {0.80f, 0.86f, 0.92f, 1},
                 {0.74f, 0.80f, 0.88f, 1}};
            p.fog_start = 700;
            p.fog_end = 2900;
            break;
        case Setting::city:
            p = {{0.30f, 0.31f, 0.33f, 1},
                 {0.27f, 0.28f, 0.30f, 1},
                 {0.40f, 0.55f, 0.78f, 1},
                 {0.82f, 0.84f, 0.86f, 1},
                 {0.72f, 0.74f, 0.78f, 1}};
            p.fog_start = 300;
            p.fog_end = 1800;
            break;
        case Setting::desert:
            p = {{0.88f, 0.70f, 0.45f, 1},
                 {0.84f, 0.66f, 0.42f, 1},
                 {0.30f, 0.55f, 0.88f, 1},
                 {0.96f, 0.88f, 0.74f, 1},
                 {0.94f, 0.85f, 0.70f, 1}};
            p.sun = {1, 0.95f, 0.82f, 1};
            break;
    }
    // Dusk comes after the setting and replaces its sky, fog, sun and ambient colours, even the
    // desert's own sun; the ground colours and fog distances stay.
    if (s.light == ScenerySettings::Light::dusk) {
        p.sky_top = {0.22f, 0.20f, 0.45f, 1};
        p.sky_horizon = {0.98f, 0.62f, 0.38f, 1};
        p.fog = {0.86f, 0.60f, 0.46f, 1};
        p.sun = {1.0f, 0.72f, 0.48f, 1};
        p.ambient = {0.36f, 0.30f, 0.42f, 1};
        p.sun_pitch = 22;
    }
    return p;
}

void SceneryBuilder::paint_sky(Camera& camera, const ScenerySettings& s) {
    Palette p = palette(s);
    camera.sky_top = p.sky_top;
    camera.sky_horizon = p.sky_horizon;
    camera.fog_color = p.fog;
    camera.fog_start = p.fog_start;
    camera.fog_end = p.fog_end;
    // The far plane is only ever raised, to 200 units past the end of the fog, so that distant
    // things fade before they are cut off. The mountain setting's 2900 asks for at least 3100.
    camera.far_clip = std::max(camera.far_clip, p.fog_end + 200);
}

void SceneryBuilder::paint_light(Light& light, const ScenerySettings& s) {
    Palette p = palette(s);
    light.color = p.sun;
    // The sky lights faces turned up a little more than the old flat ambient did; faces
    // turned down get the ground's colour thrown back, darker.
    light.ambient = {p.ambient.r * 1.1f, p.ambient.g * 1.1f, p.ambient.b * 1.1f, 1};
    // For a meadow by day the red is 0.35 * 0.45 + 0.36 * 0.3, about 0.27, against 0.385 from the
    // sky.
    light.ground = {p.ambient.r * 0.45f + p.ground_a.r * 0.3f,
                    p.ambient.g * 0.45f + p.ground_a.g * 0.3f,
                    p.ambient.b * 0.45f + p.ground_a.b * 0.3f, 1};
    // Only the pitch comes from the palette; the light keeps the yaw and roll it already had.
    Vec3 e = light.game_object().local_euler();
    light.game_object().set_local_euler({p.sun_pitch, e.y, e.z});
}

// Keeps references to the level and the centre line, so both must outlive the builder. The seed
// depends only on the level's number and its count of waypoints, so building a level again starts
// from the same seed.
SceneryBuilder::SceneryBuilder(World& world, const LevelSettings& level,
                               const std::vector<Vec3>& centre)
    : world_(world),
      level_(level),
      look_(level.scenery),
      centre_(centre),
      rnd_(0x5ce7e5 + uint64_t(level.number) * 7919 + level.waypoints.size()) {
    // The bounds start inside out, so the first point replaces both.
    lo_ = {1e9f, 0, 1e9f};
    hi_ = {-1e9f, 0, -1e9f};
    for (const Vec3& p : centre) {
        lo_ = {std::min(lo_.x, p.x), 0, std::min(lo_.z, p.z)};
        hi_ = {std::max(hi_.x, p.x), 0, std::max(hi_.z, p.z)};
    }
    if (centre.empty()) lo_ = hi_ = {};
    // Without points, or with bounds a million units wide or more, the grid stays empty and
    // clear_of_road() tests every point instead.
    if (centre.empty() || !(hi_.x - lo_.x < 1e6f && hi_.z - lo_.z < 1e6f)) return;
    // A width of 130 units gives 130 / 64 = 2 whole cells plus one, so 3 columns; the extra one
    // holds the points at the far edge.
    grid_w_ = long((hi_.x - lo_.x) / kGridCell) + 1;
    grid_h_ = long((hi_.z - lo_.z) / kGridCell) + 1;
    auto cell_of = [&](const Vec3& p) {
        long x = std::clamp(long((p.x - lo_.x) / kGridCell), 0L, grid_w_ - 1);
        long z = std::clamp(long((p.z - lo_.z) / kGridCell), 0L, grid_h_ - 1);
        return size_t(z * grid_w_ + x);
    };
    // A counting sort: each point is counted one slot after its cell, and the running sum turns
    // the counts into starts. Cells with 2, 0 and 3 points give 0, 2, 2, 5, the last entry being
    // the end of the last cell.
    grid_start_.assign(size_t(grid_w_ * grid_h_) + 1, 0);
    for (const Vec3& p : centre) ++grid_start_[cell_of(p) + 1];
    for (size_t k = 1; k < grid_start_.size(); ++k) grid_start_[k] += grid_start_[k - 1];
    grid_points_.resize(centre.size());
    // The next free place in each cell; a copy, because placing the points advances it while
    // grid_start_ must keep the starts.
    std::vector<uint32_t> fill(grid_start_.begin(), grid_start_.end() - 1);
    for (const Vec3& p : centre) grid_points_[fill[cell_of(p)]++] = p;
}

void SceneryBuilder::build() {
    root_ = &world_.create_object("Scenery");
    has_water_ = look_.setting == Setting::harbour || look_.setting == Setting::coast;
    // The shore lies 40 units beyond the road's edge. It must be set before ground(), which ends
    // the land there, and before any use of on_land().
    float margin = RaceSceneBuilder::kRoadWidth * 0.5f + 40;
    water_edge_ = look_.water_left ? lo_.x - margin : hi_.x + margin;
    ground();
    switch (look_.setting) {
        case Setting::meadow:
            meadow();
            break;
        case Setting::harbour:
            harbour();
            break;
        case Setting::coast:
            coast();
            break;
        case Setting::mountain:
            mountain();
            break;
        case Setting::city:
            city();
            break;
        case Setting::desert:
            desert();
            break;
    }
    finish();
}

// The ground square; with water, it ends at the shore and the water square begins there.
void SceneryBuilder::ground() {
    float span = std::max(hi_.x - lo_.x, hi_.z - lo_.z) + 1600;
    Vec3 mid{(lo_.x + hi_.x) * 0.5f, -0.05f, (lo_.z + hi_.z) * 0.5f};
    // Moves the middle half a span inland, so that the square's edge falls on the shore.
    if (has_water_) mid.x = water_edge_ + (look_.water_left ? span * 0.5f : -span * 0.5f);
    GameObject& g = world_.create_object("Ground");
    g.set_position(mid);
    MeshRenderer& r = g.add_component<MeshRenderer>();
    // One texture a repeat of 80 units; the same for every level of a setting.
    r.mesh = make_ground(span, span / 80);
    // Each setting's texture is made the first time a level of it is built, once per process
    // (race worlds may be built on several threads at once).
    static std::array<std::once_flag, 6> made;
    // Both arrays are indexed by the setting's enum value, so a new setting needs them enlarged.
    static std::array<TextureRef, 6> grounds;
    const size_t at = size_t(look_.setting);
    // Other threads asking for the same setting wait here until its texture is stored, so the read
    // below needs no lock.
    std::call_once(made[at], [&] {
        // Only the setting is copied, so the cached texture does not depend on which level
        // happened to be built first.
        ScenerySettings look;
        look.setting = look_.setting;
        const Palette q = palette(look);
        grounds[at] = make_ground_texture(ground_look(look_.setting), q.ground_a, q.ground_b);
    });
    r.material.main_texture = grounds[at];
    r.cast_shadow = false;
}

void SceneryBuilder::water(Color deep, Color shallow) {
    float span = std::max(hi_.x - lo_.x, hi_.z - lo_.z) + 2400;
    float dir = look_.water_left ? -1.0f : 1.0f;
    GameObject& w = world_.create_object("water", root_);
    // Starts at the shore and extends away from the land, its surface 0.25 below the ground's. The
    // span is 800 more than the ground's, so the water reaches 400 units further at both ends of
    // the shore.
    w.set_position({water_edge_ + dir * span * 0.5f, -0.3f, (lo_.z + hi_.z) * 0.5f});
    MeshRenderer& r = w.add_component<MeshRenderer>();
    r.mesh = make_ground(span, span / 60);
    r.material.main_texture = make_checker_texture(deep, shallow, 4);
    r.cast_shadow = false;
}

// The distance is measured from the waypoint, not from the road's edge, and the jitter follows a
// straight line. On a bend the point can therefore come nearer to the road than `off`, which
// clear_of_road() can tell.
Vec3 SceneryBuilder::beside(const TrackWaypoint& w, float side, float off, float along_jitter) {
    Vec3 right = TrackLayout::right(w.heading);
    Vec3 along = TrackLayout::forward(w.heading) * rnd_.range_float(-along_jitter, along_jitter);
    return w.position + right * (side * off) + along;
}

// Keeps half the road's width, the radius and 4 more units free. Distances are to the sampled
// points and not to the segments between them, so the samples must be close together compared with
// that margin.
bool SceneryBuilder::clear_of_road(Vec3 p, float radius) const {
    float need = RaceSceneBuilder::kRoadWidth * 0.5f + radius + 4;
    auto near = [&](const Vec3& c) { return (c - p).length_sq() < need * need; };
    // Only the cells within reach can hold a nearer point; one ring more covers the rounding.
    const float reach = std::floor(need / kGridCell) + 2;
    const float fx = std::floor((p.x - lo_.x) / kGridCell);
    const float fz = std::floor((p.z - lo_.z) / kGridCell);
    // Without a grid, or with values too large for the cell arithmetic, every point is tested:
    // slower, with the same answer. The negated test sends NaN here too.
    if (grid_start_.empty() || !(reach < 1e5f && std::fabs(fx) < 1e6f && std::fabs(fz) < 1e6f)) {
        for (const Vec3& c : centre_)
            if (near(c)) return false;
        return true;
    }
    const long r = long(reach), cx = long(fx), cz = long(fz);
    // For a point far outside the grid the clamped range is empty, so the loops are skipped and
    // the result is true.
    const long x0 = std::max(cx - r, 0L), x1 = std::min(cx + r, grid_w_ - 1);
    const long z0 = std::max(cz - r, 0L), z1 = std::min(cz + r, grid_h_ - 1);
    for (long z = z0; z <= z1; ++z)
        for (long x = x0; x <= x1; ++x) {
            const size_t k = size_t(z * grid_w_ + x);
            for (uint32_t i = grid_start_[k]; i < grid_start_[k + 1]; ++i)
                if (near(grid_points_[i])) return false;
        }
    return true;
}

// The whole radius must be strictly on the land side. With the shore at x = 100 and the water on
// the right, a radius of 10 passes at 89 and fails at 90.
bool SceneryBuilder::on_land(Vec3 p, float radius) const {
    if (!has_water_) return true;
    return look_.water_left ? p.x - radius > water_edge_ : p.x + radius < water_edge_;
}

// Moves a part from the prop's frame into the world and files it with parts of the same look
// nearby. The offset is scaled before it is turned, so a part 3 units out in a prop of size 2 ends
// up 6 units from the origin.
void SceneryBuilder::put(const Prop& prop, std::string_view kind, const MeshRef& mesh, Color color,
                         Vec3 pos, Vec3 euler, Vec3 scale, const TextureRef& texture, bool unlit) {
    Quat yaw = Quat::euler({0, prop.yaw, 0});
    Vec3 at = prop.origin + yaw.rotate(pos * prop.size);
    // Rounding down puts -10 in cell -1; a plain cast would put it in cell 0 and make that cell
    // twice as wide. The part's own position counts, so a prop on a border can be split between
    // batches.
    auto cx = long(std::floor(at.x / kCell)), cz = long(std::floor(at.z / kCell));
    Batch* b = nullptr;
    // The mesh is not compared, so different shapes of one look can share a batch.
    for (Batch& c : batches_)
        if (c.kind == kind && c.color == color && c.texture == texture && c.unlit == unlit &&
            c.cell_x == cx && c.cell_z == cz) {
            b = &c;
            break;
        }
    if (!b) {
        batches_.push_back({std::string(kind), color, texture, unlit, cx, cz, {}});
        // Growing batches_ may move its elements, so this pointer must not be kept beyond the
        // call.
        b = &batches_.back();
    }
    b->parts.push_back({mesh, at, euler + Vec3{0, prop.yaw, 0}, scale * prop.size});
}

void SceneryBuilder::box(const Prop& prop, std::string_view kind, Color color, Vec3 pos, Vec3 scale,
                         Vec3 euler) {
    put(prop, kind, LowPolyModels::unit_box(), color, pos, euler, scale);
}

// The texture and the unlit flag are set on the renderer that add_mesh gives the object. Clearing
// the batches keeps a second call from adding them again.
void SceneryBuilder::finish() {
    for (Batch& b : batches_) {
        GameObject& o = LowPolyModels::add_mesh(world_, root_, b.kind,
                                                LowPolyModels::merge(b.kind, b.parts), b.color);
        MeshRenderer* r = o.get_component<MeshRenderer>();
        r->material.main_texture = b.texture;
        r->material.unlit = b.unlit;
    }
    batches_.clear();
}

// ---- Props of several settings ----

void SceneryBuilder::tree(const Prop& p) {
    // Cylinders, spheres and boxes are placed by their middle: a trunk 6 high at height 3 stands
    // on the ground.
    put(p, "tree", LowPolyModels::unit_cylinder(), {0.42f, 0.29f, 0.18f, 1}, {0, 3, 0}, {},
        {1.2f, 6, 1.2f});
    put(p, "tree", LowPolyModels::unit_sphere(), {0.20f, 0.50f, 0.22f, 1}, {0, 9, 0}, {},
        {7, 8, 7});
    put(p, "tree", LowPolyModels::unit_sphere(), {0.25f, 0.58f, 0.25f, 1}, {0, 13, 0}, {},
        {4.5f, 5, 4.5f});
}

void SceneryBuilder::pine(const Prop& p) {
    put(p, "pine", LowPolyModels::unit_cylinder(), {0.36f, 0.25f, 0.16f, 1}, {0, 2, 0}, {},
        {1.1f, 4, 1.1f});
    // Cones are placed by their base, so these two span 3 to 12 and 8 to 17 and overlap by 4
    // units.
    put(p, "pine", LowPolyModels::unit_cone(), {0.13f, 0.36f, 0.20f, 1}, {0, 3, 0}, {}, {8, 9, 8});
    put(p, "pine", LowPolyModels::unit_cone(), {0.16f, 0.42f, 0.23f, 1}, {0, 8, 0}, {}, {6, 9, 6});
}

void SceneryBuilder::rock(const Prop& p) {
    // Centred on the ground, so the lower half is buried; the scale is near 1, which leaves the
    // rock's real size to the prop.
    put(p, "rock", LowPolyModels::unit_sphere(), {0.52f, 0.50f, 0.48f, 1}, {}, {0, 0, 8},
        {1.6f, 1, 1.2f});
}

void SceneryBuilder::building(const Prop& p, Vec3 size, Color wall, bool windows) {
    // Facades of windows four bays (8 units each) across and four floors (7.5 units) down a
    // repeat, or sheds' panels; a gravel roof over the top.
    static const TextureRef kOffices = make_facade_texture(FacadeLook::offices);
    static const TextureRef kSheds = make_facade_texture(FacadeLook::sheds);
    static const TextureRef kRoof = make_roof_texture();
    // The size goes into the mesh and not into the scale, so that the texture repeats with the
    // wall's length and windows are not stretched to fit it.
    put(p, "building", make_tiled_box(size, {32, 30}), wall, {0, size.y * 0.5f, 0}, {}, {1, 1, 1},
        windows ? kOffices : kSheds);
    // A slab 1 unit thick that rests on the walls and overhangs them by half a unit on each side.
    put(p, "building", make_tiled_box({size.x + 1, 1, size.z + 1}, {24, 24}),
        {0.80f, 0.76f, 0.72f, 1}, {0, size.y + 0.5f, 0}, {}, {1, 1, 1}, kRoof);
}

void SceneryBuilder::boat(const Prop& p, Color hull, bool sail) {
    box(p, "boat", hull, {0, 1.2f, 0}, {7, 3, 20});
    // Turned by 45 degrees so that a corner points forward as the bow; its rear sinks into the
    // hull, which ends at z = 10.
    box(p, "boat", hull, {0, 1.6f, 11}, {4.6f, 2.4f, 4}, {0, 45, 0});
    box(p, "boat", {0.95f, 0.95f, 0.93f, 1}, {0, 3.4f, -4}, {5, 2.5f, 7});
    if (sail) {
        box(p, "boat", {0.85f, 0.85f, 0.82f, 1}, {0, 12, 1}, {0.5f, 20, 0.5f});
        box(p, "boat", {0.98f, 0.98f, 0.96f, 1}, {0, 12, -3.5f}, {0.2f, 16, 8});
    } else {
        box(p, "boat", {0.2f, 0.2f, 0.22f, 1}, {0, 6.5f, -5}, {1.4f, 3.5f, 1.4f});
    }
}

void SceneryBuilder::lamp_post(const Prop& p) {
    box(p, "lamp_post", {0.25f, 0.26f, 0.28f, 1}, {0, 6, 0}, {0.6f, 12, 0.6f});
    box(p, "lamp_post", {0.25f, 0.26f, 0.28f, 1}, {0, 12, 1.6f}, {0.5f, 0.5f, 3.6f});
    // Unlit, so the lamp stays bright at dusk; the flag also keeps it in a batch apart from the
    // post.
    put(p, "lamp_post", LowPolyModels::unit_sphere(), {1, 0.93f, 0.7f, 1}, {0, 11.6f, 3.2f}, {},
        {1.2f, 0.8f, 1.2f}, nullptr, true);
}

// A ring of mountains far beyond the road.
void SceneryBuilder::far_mountains(int count, float min_height, float max_height, Color rock_color,
                                   bool snow) {
    Vec3 mid{(lo_.x + hi_.x) * 0.5f, 0, (lo_.z + hi_.z) * 0.5f};
    float reach = 0.5f * std::max(hi_.x - lo_.x, hi_.z - lo_.z);
    for (int i = 0; i < count; ++i) {
        // Each mountain strays at most 0.3 of a step from its even place, so neighbours stay at
        // least 0.4 of a step apart. With 10 of them a step is 36 degrees and the stray at most
        // 10.8.
        float a = 6.2831853f * (float(i) + rnd_.range_float(-0.3f, 0.3f)) / float(count);
        // The factor is just over the square root of 2, which takes a square's half side to its
        // corner.
        float dist = reach * 1.42f + rnd_.range_float(450, 850);  // beyond the corners too
        Vec3 at = mid + Vec3{std::sin(a) * dist, 0, std::cos(a) * dist};
        // The radius is a fixed 300 because the width is drawn only afterwards. A mountain that
        // would stand in the water is dropped, not moved, which leaves the sea side open.
        if (!on_land(at, 300)) continue;
        float h = rnd_.range_float(min_height, max_height);
        float w = h * rnd_.range_float(1.6f, 2.4f);
        Prop p{at, rnd_.range_float(0, 360), 1};
        put(p, "mountain", LowPolyModels::unit_cone(), rock_color, {}, {}, {w, h, w * 0.8f});
        // At 0.68 of its height the cone has narrowed to 0.32 of its width. A cap of 0.33 is
        // slightly wider there and ends at 1.01 of the height, so it covers the rock's tip.
        if (snow)
            put(p, "mountain", LowPolyModels::unit_cone(), {0.95f, 0.96f, 0.98f, 1},
                {0, h * 0.68f, 0}, {}, {w * 0.33f, h * 0.33f, w * 0.8f * 0.33f});
    }
}

}  // namespace skv
