/*
 * Lays one path of named waypoints over the track and puts the traffic on it lane by lane. For
 * each vehicle an unseen carrier moves along the path, and a separate visible object is given that
 * carrier to follow; the lane offset sits on the body below it. The carriers and vehicles of a
 * lane are also listed in the lane's shared traffic_gap. The path has to exist before the
 * vehicles, because they take their start from its waypoints, and the clips are loaded for the
 * first vehicle and reused from the world's statics.
 */
#include "scenes/traffic_builder.hpp"

#include <string>
#include <vector>

#include "art/blob_shadow.hpp"
#include "art/vehicle_models.hpp"
#include "common/animation.hpp"
#include "common/box_collider.hpp"
#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "formats/animation_clip_file.hpp"
#include "formats/content_files.hpp"
#include "formats/level_settings.hpp"
#include "formats/ui_screens.hpp"
#include "ride/waypoint_path.hpp"
#include "scenes/paint_gloss.hpp"
#include "scenes/race_rig.hpp"
#include "track/heavy_steering.hpp"
#include "track/light_steering.hpp"
#include "track/overtake_counter.hpp"
#include "track/traffic_dresser.hpp"
#include "track/traffic_follower.hpp"
#include "track/traffic_mover.hpp"
#include "track/traffic_spacing.hpp"

namespace skv {

namespace {

// The vehicles' clips, read once per world.
struct VehicleClips {
    bool read = false;
    std::vector<ClipRef> clips;
};

const std::vector<ClipRef>& vehicle_clips(World& world) {
    VehicleClips& vc = world.statics<VehicleClips>();
    if (!vc.read) {
        // Set before the load, so a missing or broken file is tried and warned about once and the
        // later vehicles get the empty list.
        vc.read = true;
        std::string path = UiScreens::default_content_dir() + "/clips/vehicle.toml";
        ClipFileLoad load = ContentFiles::clip_file(world, path);
        if (load.ok())
            vc.clips = std::move(load.clips);
        else
            world.log().warning(load.error + "; traffic rides without its clips");
    }
    return vc.clips;
}

// The traffic's own path: the track's waypoints, with the lane changes marked by name.
PathManager& build_traffic_path(World& world, const LevelSettings& level) {
    GameObject& path = world.create_object("traffic_path");
    PathManager& pm = path.add_component<PathManager>();
    std::vector<std::string> names;
    names.reserve(level.waypoints.size());
    for (const TrackWaypoint& w : level.waypoints) names.push_back(w.name);
    // A run of leaving markers up to the coming back, then a run of returning ones long
    // enough for the vehicle to reach its own lane again.
    const int n = int(names.size());
    for (const TrafficLaneChange& lc : level.traffic.lane_changes) {
        std::string digit = std::to_string(lc.lane);
        // An entry with an end outside the path is skipped whole. The loop below stops only on
        // reaching back, so back has to be a real index.
        if (lc.leave < 0 || lc.back < 0 || lc.leave >= n || lc.back >= n) continue;
        // Wraps past the end of the path: with 10 waypoints, leave 8 and back 1, this marks 8, 9
        // and 0, and the return run starts at 1. Where changes overlap, the later entry's names
        // win.
        for (int i = lc.leave; i != lc.back; i = (i + 1) % n) names[size_t(i)] = "hc_" + digit;
        const int run = traffic_return_run(level, lc.lane, lc.back);
        for (int j = 0; j < run; ++j) names[size_t((lc.back + j) % n)] = "hg_" + digit;
    }
    pm.waypoints.reserve(level.waypoints.size());
    // Path and level waypoints share their indices; build_vehicle takes the position from one and
    // the heading from the other by the same number.
    for (size_t i = 0; i < level.waypoints.size(); ++i) {
        GameObject& o = world.create_object(names[i], &path);
        o.set_local_position(level.waypoints[i].position);
        o.set_local_euler({0, level.waypoints[i].heading, 0});
        pm.waypoints.emplace_back(&o);
    }
    return pm;
}

void build_vehicle(World& world, const RaceRig& rig, const LevelSettings& level, PathManager& path,
                   GameObject& group, traffic_gap& gap, int lane, int k, bool light) {
    const int n = int(path.waypoints.size());
    // Lanes start 3 waypoints apart and the vehicles of a lane by spacing: first 10, spacing 8,
    // lane 2 and k 1 give 21, which on 20 waypoints wraps to 1. The sum must not be negative, as
    // the remainder would keep the sign.
    const int at = (level.traffic.first + (lane - 1) * 3 + k * level.traffic.spacing) % n;
    const Vec3 start = path.waypoints[size_t(at)]->position();
    const float heading = level.waypoints[size_t(at)].heading;
    std::string id = std::to_string(lane) + "_" + std::to_string(k + 1);

    // The invisible carrier on the traffic path.
    GameObject& carrier = world.create_object("traffic_carrier_" + id);
    carrier.set_position(start);
    carrier.set_euler({0, heading, 0});
    iMove& mover = carrier.add_component<iMove>();
    mover.pathContainer = Handle<PathManager>(&path);
    mover.currentPoint = at;
    mover.onStart = true;
    mover.orientToPath = true;
    mover.smoothRotation = 0.4f;
    mover.timeValue = iMove::TimeValue::speed;
    mover.speed = level.traffic.speed[size_t(lane - 1)];
    mover.looptype = iMove::LoopType::loop;
    // Pushed once per vehicle, as is gap.vehicles further down, so the same index in both lists
    // means the same vehicle.
    gap.carriers.emplace_back(&mover);

    // The visible vehicle trails it.
    GameObject& vehicle = world.create_object("vehicle_" + id, &group);
    vehicle.set_position(start);
    vehicle.set_euler({0, heading, 0});
    GameObject& body = world.create_object("body", &vehicle);
    // The vehicle object starts on the path's line; the sideways shift to the lane is on the body,
    // and so on the collider, shadow and model with it.
    body.set_local_position({TrafficLean::kLaneOffset[lane - 1], -0.15f, 0});
    BoxCollider& box = body.add_component<BoxCollider>();
    box.is_trigger = true;
    box.center = {0, 3, 0.3f};
    box.size = {2.8f, 6, light ? 8.6f : 7.6f};
    if (light)
        body.add_component<Show_turning_harlay>().imove_to_follow = Handle<GameObject>(&carrier);
    else
        body.add_component<Show_turning_heavy>().imove_to_follow = Handle<GameObject>(&carrier);

    // A shadow on the road under the vehicle, lifted by the body's own drop.
    GameObject& shadow = add_blob_shadow(world, body, 1.7f, light ? 4.8f : 4.4f);
    shadow.set_local_position(shadow.local_position() + Vec3{0, 0.15f, 0.3f});
    GameObject& heavy = world.create_object("heavy", &body);
    VehicleModels::build(world, heavy,
                         light ? VehicleModels::Rider::light : VehicleModels::Rider::heavy);
    Animation& anim = heavy.add_component<Animation>();
    for (const ClipRef& c : vehicle_clips(world)) anim.add_clip(c);
    // Without the clip file the list is empty and the model is left with nothing to autoplay.
    if (anim.clip("slow_run")) anim.autoplay = "slow_run";

    follow_imove_obj& follow = vehicle.add_component<follow_imove_obj>();
    follow.imove_to_follow = Handle<GameObject>(&carrier);
    follow.current_pos_gameobj = rig.carrier;
    follow.track_num = lane;
    follow.waypoints_length = n;
    follow.lane_gap = Handle<traffic_gap>(&gap);
    gap.vehicles.emplace_back(&vehicle);
    vehicle.add_component<set_forward_if_crossed_by_player>();

    Select_bike& dresser = vehicle.add_component<Select_bike>();
    dresser.heavy = Handle<GameObject>(&body);
    dresser.bike = VehicleModels::bike_skins();
    dresser.biker = VehicleModels::rider_skins();
    dresser.bike_mat.color = {1, 1, 1, 1};
    gloss_paint(dresser.bike_mat);
    gloss_bike(heavy);
    dresser.biker_mat.color = {1, 1, 1, 1};
}

}  // namespace

// Adds up stretches, beginning with the one that leads into back, until they cover the lane's
// speed times kTrafficReturnSeconds. At speed 50 the reach is 80, so with waypoints 30 apart the
// sums 30, 60, 90 give a run of 3.
int traffic_return_run(const LevelSettings& level, int lane, int back) {
    const int n = int(level.waypoints.size());
    if (n < 2 || lane < 1 || lane > 3) return 2;
    const float reach = level.traffic.speed[size_t(lane - 1)] * kTrafficReturnSeconds;
    float ridden = 0;
    int run = 0;
    // The cap of half the path comes before the minimum of two, so a path of 2 or 3 waypoints
    // yields 1.
    while (run < n / 2 && (run < 2 || ridden < reach)) {
        const int to = ((back + run) % n + n) % n;
        const int from = (to + n - 1) % n;
        ridden +=
            distance(level.waypoints[size_t(from)].position, level.waypoints[size_t(to)].position);
        ++run;
    }
    return run;
}

void build_traffic(World& world, const RaceRig& rig, const LevelSettings& level) {
    const TrafficSettings& ts = level.traffic;
    if (ts.total() == 0 || level.waypoints.size() < 2) return;
    PathManager& path = build_traffic_path(world, level);
    for (int lane = 1; lane <= 3; ++lane) {
        const int count = ts.vehicles_per_lane[size_t(lane - 1)];
        if (count <= 0) continue;
        GameObject& group = world.create_object("traffic_lane_" + std::to_string(lane));
        group.set_tag("Traffic");
        traffic_gap& gap = group.add_component<traffic_gap>();
        for (int k = 0; k < count; ++k) {
            // With light_every 3 the third, sixth and ninth vehicles of a lane are light. Zero
            // gives none and also keeps the remainder from dividing by zero.
            bool light = ts.light_every > 0 && (k + 1) % ts.light_every == 0;
            build_vehicle(world, rig, level, path, group, gap, lane, k, light);
        }
    }
}

}  // namespace skv
