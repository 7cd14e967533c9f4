/*
 * Turns a level's settings into the objects of a course. build_course samples the centre line once
 * and hands the same points to the scenery and the road, so both follow one curve. The path comes
 * from the level's own waypoints and the lap line from a pose on the layout. The path and the lap
 * line are the two results left in the rig for other builders.
 */
#include "scenes/course_builder.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/low_poly_models.hpp"
#include "art/road_texture.hpp"
#include "common/box_collider.hpp"
#include "common/light.hpp"
#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "formats/level_settings.hpp"
#include "formats/track_layout.hpp"
#include "ride/waypoint_path.hpp"
#include "scenes/race_rig.hpp"
#include "scenes/race_scene_builder.hpp"
#include "scenes/scenery_builder.hpp"

namespace skv {

namespace {

// Each waypoint becomes a child object, and the manager lists them in the level's order. That
// order is the route, so it must not be changed here.
GameObject& build_path(World& world, const LevelSettings& level) {
    GameObject& path = world.create_object("Path");
    PathManager& pm = path.add_component<PathManager>();
    pm.waypoints.reserve(level.waypoints.size());
    for (const TrackWaypoint& w : level.waypoints) {
        GameObject& o = world.create_object(w.name, &path);
        o.set_local_position(w.position);
        o.set_local_euler({0, w.heading, 0});
        pm.waypoints.emplace_back(&o);
    }
    return path;
}

void build_road(World& world, const LevelSettings& level, const std::vector<Vec3>& centre) {
    GameObject& road = world.create_object("Road");
    MeshRenderer& r = road.add_component<MeshRenderer>();
    r.mesh = make_ribbon(centre, RaceSceneBuilder::kRoadWidth, level.closed,
                         1 / RaceSceneBuilder::kRoadWidth, 0.05f);
    // The textures of the road are the same on every track: made once.
    static const TextureRef kRoad = make_road_texture();
    static const TextureRef kKerb =
        make_checker_texture({0.85f, 0.12f, 0.10f, 1}, {0.95f, 0.95f, 0.95f, 1}, 2, 16);
    r.material.main_texture = kRoad;
    r.cast_shadow = false;
    // Kerbs along both edges.
    for (float side : {-1.0f, 1.0f}) {
        std::vector<Vec3> edge;
        edge.reserve(centre.size());
        size_t n = centre.size();
        for (size_t i = 0; i < n; ++i) {
            // The direction at a point runs from its previous to its next neighbour. On a closed
            // track the ends wrap: with 100 points, point 0 uses 99 and 1. On an open track a
            // missing neighbour is replaced by the point itself, so point 0 uses 0 and 1.
            Vec3 a = centre[i > 0 ? i - 1 : (level.closed ? n - 1 : 0)];
            Vec3 b = centre[i + 1 < n ? i + 1 : (level.closed ? 0 : n - 1)];
            Vec3 dir = (b - a).normalized();
            // A quarter turn in the ground plane: heading (0, 0, 1) gives right (1, 0, 0). Height
            // is dropped, so kerbs are offset level even on a slope.
            Vec3 right{dir.z, 0, -dir.x};
            // The kerb ribbon is 2 wide, so placing its centre 1 beyond the road's half width
            // makes its inner edge meet the road's edge.
            edge.push_back(centre[i] +
                           right * (side * (RaceSceneBuilder::kRoadWidth * 0.5f + 1.0f)));
        }
        GameObject& kerb = world.create_object(side < 0 ? "Kerb_left" : "Kerb_right", &road);
        MeshRenderer& k = kerb.add_component<MeshRenderer>();
        k.mesh = make_ribbon(edge, 2, level.closed, 0.25f, 0.08f);
        k.material.main_texture = kKerb;
        k.cast_shadow = false;
    }
}

GameObject& build_lap_line(World& world, const LevelSettings& level, const TrackLayout& layout) {
    // The distance is counted back from the end of the track: a length of 1000 and a distance of
    // 40 put the line at 960.
    TrackLayout::Pose pose = layout.pose_at(level.track_length - level.lap_line_distance);
    GameObject& line = world.create_object("lap_line");
    line.set_position(pose.position);
    line.set_euler({0, pose.heading, 0});
    BoxCollider& box = line.add_component<BoxCollider>();
    // As a trigger the box reports the crossing without blocking the bike. It spans the full road
    // width.
    box.is_trigger = true;
    box.center = {0, 6, 0};
    box.size = {RaceSceneBuilder::kRoadWidth, 12, 4};
    GameObject& strip =
        LowPolyModels::add_mesh(world, &line, "lap_strip", LowPolyModels::unit_box(), {1, 1, 1, 1},
                                {0, 0.08f, 0}, {}, {RaceSceneBuilder::kRoadWidth, 0.1f, 4});
    static const TextureRef kChequer =
        make_checker_texture({0.05f, 0.05f, 0.05f, 1}, {0.95f, 0.95f, 0.95f, 1}, 8);
    strip.get_component<MeshRenderer>()->material.main_texture = kChequer;
    // Puts the posts at the outer edges of the kerbs, clear of the road. The banner adds one post
    // width, 1.5, to the span between post centres, so it reaches the outer sides of both.
    float half = RaceSceneBuilder::kRoadWidth * 0.5f + 2;
    for (float side : {-1.0f, 1.0f})
        LowPolyModels::add_mesh(world, &line, "lap_post", LowPolyModels::unit_box(),
                                {0.9f, 0.9f, 0.92f, 1}, {side * half, 8, 0}, {}, {1.5f, 16, 1.5f});
    LowPolyModels::add_mesh(world, &line, "lap_banner", LowPolyModels::unit_box(),
                            {0.85f, 0.15f, 0.12f, 1}, {0, 15.5f, 0}, {},
                            {half * 2 + 1.5f, 3, 0.6f});
    return line;
}

}  // namespace

void build_course(World& world, RaceRig& rig, const LevelSettings& level) {
    TrackLayout layout(level.segments);
    // The road and the scenery must use the same closed flag as this sampling, or the ends would
    // be joined differently.
    std::vector<Vec3> centre = layout.sample(4, level.closed);

    GameObject& sun = world.create_object("Directional Light");
    sun.set_euler({50, -35, 0});
    SceneryBuilder::paint_light(sun.add_component<Light>(), level.scenery);

    // The scenery is the same for every run of a level.
    SceneryBuilder(world, level, centre).build();
    build_road(world, level, centre);
    rig.path = &build_path(world, level);
    rig.lap_line = &build_lap_line(world, level, layout);
}

}  // namespace skv
