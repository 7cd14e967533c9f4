#include "scenes/race_scene_builder.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/audio_source.hpp"
#include "common/box_collider.hpp"
#include "common/camera.hpp"
#include "common/light.hpp"
#include "common/mesh_renderer.hpp"
#include "common/random.hpp"
#include "common/world.hpp"
#include "menus/saved_keys.hpp"
#include "ride/PathManager.hpp"
#include "ride/hoMove.hpp"
#include "ride/player_speed_and_bend.hpp"
#include "scenes/active_race.hpp"
#include "scenes/low_poly_models.hpp"
#include "scenes/ride_hud.hpp"
#include "scenes/track_layout.hpp"
#include "scenes/traffic_builder.hpp"

namespace skv {

namespace {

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

void build_ground_and_road(World& world, const LevelSettings& level,
                           const std::vector<Vec3>& centre) {
    Vec3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    for (const Vec3& p : centre) {
        lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
    }
    float span = std::max(hi.x - lo.x, hi.z - lo.z) + 1600;
    GameObject& ground = world.create_object("Ground");
    ground.set_position({(lo.x + hi.x) * 0.5f, -0.05f, (lo.z + hi.z) * 0.5f});
    MeshRenderer& g = ground.add_component<MeshRenderer>();
    g.mesh = make_ground(span, span / 40);
    g.material.main_texture =
        make_checker_texture({0.36f, 0.55f, 0.27f, 1}, {0.33f, 0.51f, 0.25f, 1}, 8);
    g.cast_shadow = false;

    GameObject& road = world.create_object("Road");
    MeshRenderer& r = road.add_component<MeshRenderer>();
    r.mesh = make_ribbon(centre, RaceSceneBuilder::kRoadWidth, level.closed,
                         1 / RaceSceneBuilder::kRoadWidth, 0.05f);
    r.material.main_texture = make_road_texture();
    r.cast_shadow = false;
    // Kerbs along both edges.
    for (float side : {-1.0f, 1.0f}) {
        std::vector<Vec3> edge;
        edge.reserve(centre.size());
        size_t n = centre.size();
        for (size_t i = 0; i < n; ++i) {
            Vec3 a = centre[i > 0 ? i - 1 : (level.closed ? n - 1 : 0)];
            Vec3 b = centre[i + 1 < n ? i + 1 : (level.closed ? 0 : n - 1)];
            Vec3 dir = (b - a).normalized();
            Vec3 right{dir.z, 0, -dir.x};
            edge.push_back(centre[i] +
                           right * (side * (RaceSceneBuilder::kRoadWidth * 0.5f + 1.0f)));
        }
        GameObject& kerb = world.create_object(side < 0 ? "Kerb_left" : "Kerb_right", &road);
        MeshRenderer& k = kerb.add_component<MeshRenderer>();
        k.mesh = make_ribbon(edge, 2, level.closed, 0.25f, 0.08f);
        k.material.main_texture =
            make_checker_texture({0.85f, 0.12f, 0.10f, 1}, {0.95f, 0.95f, 0.95f, 1}, 2, 16);
        k.cast_shadow = false;
    }
}

// Scenery off the road, the same for every run of a level.
void build_scenery(World& world, const LevelSettings& level, const std::vector<Vec3>& centre) {
    GameObject& root = world.create_object("Scenery");
    Random rnd(0x5ce7e5 + uint64_t(level.number) * 7919 + level.waypoints.size());
    auto clear_of_road = [&](Vec3 p, float radius) {
        float need = RaceSceneBuilder::kRoadWidth * 0.5f + radius + 4;
        for (const Vec3& c : centre)
            if ((c - p).length_sq() < need * need) return false;
        return true;
    };
    const Color walls[] = {{0.85f, 0.80f, 0.70f, 1},
                           {0.70f, 0.75f, 0.82f, 1},
                           {0.88f, 0.70f, 0.55f, 1},
                           {0.78f, 0.78f, 0.74f, 1}};
    for (const TrackWaypoint& w : level.waypoints) {
        Vec3 right = TrackLayout::right(w.heading);
        for (float side : {-1.0f, 1.0f}) {
            if (rnd.value() < 0.25f) continue;
            float off = rnd.range_float(38, 130);
            Vec3 along = TrackLayout::forward(w.heading) * rnd.range_float(-15, 15);
            Vec3 p = w.position + right * (side * off) + along;
            int kind = rnd.range_int(0, 9);
            if (kind < 6) {
                float s = rnd.range_float(0.8f, 1.4f);
                if (clear_of_road(p, 4 * s)) LowPolyModels::tree(world, &root, p, s);
            } else if (kind < 8) {
                float s = rnd.range_float(2, 5);
                if (clear_of_road(p, 1.6f * s))
                    LowPolyModels::rock(world, &root, p, s, rnd.range_float(0, 360));
            } else {
                Vec3 size{rnd.range_float(12, 24), rnd.range_float(10, 36),
                          rnd.range_float(12, 24)};
                Vec3 q = w.position + right * (side * (off + 30)) + along;
                const Color& c = walls[rnd.range_int(0, 3)];
                if (clear_of_road(q, 0.75f * std::max(size.x, size.z)))
                    LowPolyModels::building(world, &root, q, size, w.heading, c);
            }
        }
    }
}

GameObject& build_lap_line(World& world, const LevelSettings& level, const TrackLayout& layout) {
    TrackLayout::Pose pose = layout.pose_at(level.track_length - level.lap_line_distance);
    GameObject& line = world.create_object("lap_line");
    line.set_position(pose.position);
    line.set_euler({0, pose.heading, 0});
    BoxCollider& box = line.add_component<BoxCollider>();
    box.is_trigger = true;
    box.center = {0, 6, 0};
    box.size = {RaceSceneBuilder::kRoadWidth, 12, 4};
    GameObject& strip =
        LowPolyModels::add_mesh(world, &line, "lap_strip", LowPolyModels::unit_box(), {1, 1, 1, 1},
                                {0, 0.08f, 0}, {}, {RaceSceneBuilder::kRoadWidth, 0.1f, 4});
    strip.get_component<MeshRenderer>()->material.main_texture =
        make_checker_texture({0.05f, 0.05f, 0.05f, 1}, {0.95f, 0.95f, 0.95f, 1}, 8);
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

RaceRig RaceSceneBuilder::build(World& world, std::shared_ptr<const LevelSettings> level_ptr) {
    const LevelSettings& level = *level_ptr;
    RaceRig rig;
    TrackLayout layout(level.segments);
    std::vector<Vec3> centre = layout.sample(4, level.closed);

    GameObject& sun = world.create_object("Directional Light");
    sun.set_euler({50, -35, 0});
    sun.add_component<Light>();

    build_ground_and_road(world, level, centre);
    build_scenery(world, level, centre);
    rig.path = &build_path(world, level);

    // The carrier runs along the path. The bike hangs under it until the HUD builder gives it
    // a trailing parent of its own.
    GameObject& carrier = world.create_object("player_carrier");
    if (!level.waypoints.empty()) {
        carrier.set_position(level.waypoints[0].position + Vec3{0, level.mover.sizeToAdd, 0});
        carrier.set_euler({0, level.waypoints[0].heading, 0});
    }
    hoMove& mover = carrier.add_component<hoMove>();
    mover.pathContainer = Handle<PathManager>(rig.path->get_component<PathManager>());
    mover.pathtype = PathType::catmull_rom;
    mover.onStart = true;
    mover.closePath = level.mover.closePath;
    mover.orientToPath = true;
    mover.lookAhead = level.mover.lookAhead;
    mover.sizeToAdd = level.mover.sizeToAdd;
    mover.timeValue = hoMove::TimeValue::speed;
    mover.speed = level.mover.speed;
    mover.looptype = hoMove::LoopType::loop;
    rig.carrier = &carrier;
    rig.bike_parent = &carrier;

    // The bike is the first child of its parent.
    GameObject& bike = world.create_object("Player", &carrier);
    bike.set_tag("Player");
    rig.bike = &bike;
    GameObject& heavy_parnt = world.create_object("heavy_parnt", &bike);
    GameObject& heavy = world.create_object("heavy", &heavy_parnt);
    LowPolyModels::build_bike_and_rider(world, heavy, {0.80f, 0.10f, 0.12f, 1},
                                        {0.12f, 0.22f, 0.55f, 1});
    rig.heavy_parnt = &heavy_parnt;
    rig.rotation_obj = &heavy_parnt;

    GameObject& cam_follow = world.create_object("Cam_follow", &bike);
    cam_follow.set_tag("Cam_follow");
    cam_follow.set_local_position({0, 0, 2.5f});
    rig.cam_follow = &cam_follow;
    GameObject& cam = world.create_object("Main Camera", &cam_follow);
    cam.set_local_position({0, 12, -30});
    cam.set_local_euler({12, 0, 0});
    cam.add_component<Camera>();
    rig.camera = &cam;

    player_speed_and_bend& psb = bike.add_component<player_speed_and_bend>();
    psb.player_homove_parent = Handle<GameObject>(&carrier);
    psb.turn_speed = level.player.turn_speed;
    psb.straight_speed = level.player.straight_speed;
    psb.acceleration = level.player.acceleration;
    psb.turn_reduction = level.player.turn_reduction;
    psb.turn_angle = level.player.turn_angle;
    psb.rotation_obj = Handle<GameObject>(&heavy_parnt);

    // The engine runs under the bike, unless the player switched the sound effects off.
    AudioSource& engine = bike.add_component<AudioSource>();
    engine.clip = "engine";
    engine.loop = true;
    engine.volume = 0.5f;
    engine.play_on_awake = keys::read_int(world.store(), keys::Sound) == 0;

    rig.lap_line = &build_lap_line(world, level, layout);
    world.create_object("Canvas handler");

    build_ride_hud(world, rig, level);
    build_traffic(world, rig, level);

    ActiveRace& active = world.statics<ActiveRace>();
    active.rig = rig;
    active.guard = Handle<GameObject>(&carrier);
    active.level = std::move(level_ptr);
    return rig;
}

}  // namespace skv
