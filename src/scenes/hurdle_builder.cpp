/*
 * Places a race scene's fixed features along the track and wires them to the components that run
 * them. hurdle_places first settles the waypoint indices, keeping usable ones from the level and
 * choosing the rest; build_hurdles then looks the indices up as children of the rig's path and
 * builds there. The hurdle models, the arch and the token start inactive and are handed to their
 * components. The path, the bike and the traffic path must exist beforehand; a waypoint that is
 * not found just drops what would stand on it.
 */
#include "scenes/hurdle_builder.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "art/hurdle_models.hpp"
#include "art/pickup_models.hpp"
#include "common/world.hpp"
#include "formats/level_settings.hpp"
#include "ride/lane_spacing.hpp"
#include "ride/waypoint_path.hpp"
#include "scenes/race_rig.hpp"
#include "scenes/traffic_builder.hpp"
#include "track/axis_spin.hpp"
#include "track/delayed_feature.hpp"
#include "track/hurdle_sites.hpp"
#include "track/pickup_placement.hpp"
#include "track/stunt_ramp.hpp"
#include "track/wave_point.hpp"

namespace skv {

namespace {

constexpr float kLane = kLaneSpacing;
constexpr int kHurdleAt = 2;  // the site's waypoint where the ambulance stands
constexpr int kConesAt = 0;   // the cones lead in from the site's first waypoint

// The range test comes first, so an index straight from the level's settings may be negative or
// past the end; it then counts as not straight.
bool on_straight(const LevelSettings& level, int i) {
    return i >= 0 && size_t(i) < level.waypoints.size() &&
           level.waypoints[size_t(i)].name == "Waypoint";
}

// Waypoints on straights near the given fractions of the track.
std::vector<int> straight_points(const LevelSettings& level, std::initializer_list<float> at) {
    std::vector<int> out;
    const int n = int(level.waypoints.size());
    for (float f : at) {
        for (int d = 0; d < n; ++d) {
            // With 200 waypoints the fraction 0.5 starts at 100 and tries 101, 102 and so on,
            // wrapping past the end. Indices 0 to 2 and those already taken are refused. A
            // fraction that finds nothing adds nothing, so the result can be shorter than the
            // list.
            int i = (int(float(n) * f) + d) % n;
            if (i > 2 && on_straight(level, i) &&
                std::find(out.begin(), out.end(), i) == out.end()) {
                out.push_back(i);
                break;
            }
        }
    }
    return out;
}

std::vector<int> default_sites(const LevelSettings& level, int width) {
    const int n = int(level.waypoints.size());
    // Waypoints from a lane change's leaving to its coming back are the traffic's own.
    std::vector<std::pair<int, int>> busy;
    for (const TrafficLaneChange& lc : level.traffic.lane_changes) {
        const int end = lc.back + traffic_return_run(level, lc.lane, lc.back) - 1;
        busy.emplace_back(std::min(lc.leave, lc.back), std::max(lc.leave, end));
    }
    // Both ranges include their ends. With width 10 a site at 20 covers 20 to 29: a busy range
    // starting at 29 blocks it, one starting at 30 does not.
    auto clear = [&](int s) {
        for (auto [a, b] : busy)
            if (a < s + width && b >= s) return false;
        return true;
    };
    const int first = 4, last = n - width - 2;  // keep clear of the start line
    // The widest even gap between sites that still fits six of them.
    for (int gap = (last - first) / int(HurdleSettings::kSites) - width; gap >= 0; --gap) {
        std::vector<int> sites;
        for (int s = first; s <= last && sites.size() < HurdleSettings::kSites; ++s)
            if (clear(s)) {
                sites.push_back(s);
                // One less than the step, because the loop's ++s adds the last one.
                s += width + gap - 1;
            }
        if (sites.size() == HurdleSettings::kSites) return sites;
    }
    // A short or crowded track: evenly spread, lane changes or not.
    std::vector<int> sites;
    // The last of these sites ends at index 3 + 6 * width, which the caller's length test keeps
    // inside the track.
    for (size_t k = 0; k < HurdleSettings::kSites; ++k) sites.push_back(first + int(k) * width);
    return sites;
}

// A negative index is refused before the cast to size_t could turn it into a huge one.
GameObject* child(const Handle<GameObject>& parent, int i) {
    GameObject* p = parent.get();
    return p && i >= 0 ? p->child(size_t(i)) : nullptr;
}

}  // namespace

HurdleSettings hurdle_places(const LevelSettings& level) {
    // Works on a copy, so the level keeps its own settings. A site list of the wrong length counts
    // as no list at all.
    HurdleSettings hs = level.hurdles;
    const int n = int(level.waypoints.size());
    if (hs.sites.size() != HurdleSettings::kSites) {
        // Sites long enough that a swerving vehicle is back in its lane before they end.
        int width = hs.site_waypoints;
        // The sites are not chosen yet, so the width must suit the longest return run from any
        // waypoint, for lanes 1 and 3 alike.
        for (int b = 0; b < n; ++b)
            width = std::max(
                {width, 4 + traffic_return_run(level, 1, b), 3 + traffic_return_run(level, 3, b)});
        // On a shorter track the sites stay as the level gave them; their count is then wrong and
        // build_hurdles leaves activate_hurdel false.
        if (n >= int(HurdleSettings::kSites) * width + 6) {
            hs.site_waypoints = width;
            hs.sites = default_sites(level, width);
        }
    }
    if (hs.readjust_point < 0) hs.readjust_point = n / 2;
    if (hs.stunt_points.empty())
        hs.stunt_points = straight_points(level, {0.22f, 0.4f, 0.62f, 0.86f});
    // The wave point is named "w" and back "Waypoint": only straights may carry it.
    std::erase_if(hs.wave_points, [&](int i) { return !on_straight(level, i); });
    if (hs.wave_points.empty()) hs.wave_points = straight_points(level, {0.12f, 0.5f, 0.78f});
    return hs;
}

void build_hurdles(World& world, RaceRig& rig, const LevelSettings& level) {
    if (!rig.path || level.waypoints.size() < 8) return;
    const HurdleSettings hs = hurdle_places(level);
    GameObject* traffic_path = world.find("traffic_path");

    // The six sites: ambulance and cones in the blocked lane, hidden until drawn.
    GameObject& root = world.create_object("hurdle_Enable_disable");
    hurdle_Enable_disable& h = root.add_component<hurdle_Enable_disable>();
    // Keeps the order of h_1 to h_6, so that index k here matches hurdle number k + 1 in
    // blocked_lane.
    std::vector<Handle<GameObject>>* arrays[] = {&h.h_1, &h.h_2, &h.h_3, &h.h_4, &h.h_5, &h.h_6};
    for (size_t k = 0; k < hs.sites.size() && k < HurdleSettings::kSites; ++k) {
        const int start = hs.sites[k];
        if (traffic_path)
            for (int i = 0; i < hs.site_waypoints; ++i)
                if (GameObject* w = traffic_path->child(size_t(start + i)))
                    arrays[k]->emplace_back(w);
        const float offset = hurdle_Enable_disable::blocked_lane(int(k) + 1) == 3 ? kLane : -kLane;
        if (GameObject* wp = child(rig.path, start + kHurdleAt)) {
            GameObject& amb = HurdleModels::ambulance(world, &root);
            amb.set_position(PickupPlacement::lane_point(*wp, offset, 0));
            amb.set_euler({0, wp->euler().y + 90, 0});
            amb.set_active(false);
            h.ambulance_hurdle[k] = &amb;
        }
        if (GameObject* wp = child(rig.path, start + kConesAt)) {
            GameObject& c = HurdleModels::cones(world, &root);
            c.set_position(PickupPlacement::lane_point(*wp, offset, 0));
            // The cones turn half a circle between the two sides, so one model serves both lanes.
            c.set_euler({0, wp->euler().y + (offset < 0 ? 0.0f : 180.0f), 0});
            c.set_active(false);
            h.cones[k] = &c;
        }
    }
    h.readjust_using_this_obj = child(rig.path, hs.readjust_point);
    h.player = rig.carrier;
    h.readjust_checkpoint_gen_time = world.find("create_check_point");
    h.re_adjust_fueling = world.find("re_adjust_fueling");
    // The features above are placed even when this ends up false.
    h.activate_hurdel = hs.enabled && hs.sites.size() == HurdleSettings::kSites;

    // The stunt ramp.
    GameObject& stunts = world.create_object("stunt_generator");
    stunt_prefeb_generator& gen = stunts.add_component<stunt_prefeb_generator>();
    for (int i : hs.stunt_points)
        if (GameObject* wp = child(rig.path, i)) gen.target_generation_points.emplace_back(wp);
    if (const PickupModels::Entry* e = PickupModels::find("stunt_ramp"))
        gen.prefeb_to_generate = Prefab(e->build);

    // The waving waypoint.
    if (GameObject* bike = rig.bike.get()) {
        activate_waving_waypoint& wave = bike->add_component<activate_waving_waypoint>();
        for (int i : hs.wave_points)
            if (GameObject* wp = child(rig.path, i)) wave.expected_wave_point.emplace_back(wp);
    }

    // The delayed track feature over the start line, a revive token under it now and then.
    if (GameObject* wp = child(rig.path, 1)) {
        GameObject& feature = world.create_object("activate_trackover_obj");
        activate_trackover_obj& t = feature.add_component<activate_trackover_obj>();
        t.timer = hs.track_over_after;
        GameObject& arch = HurdleModels::track_over(world, &feature);
        arch.set_position(wp->position());
        arch.set_euler({0, wp->euler().y, 0});
        arch.set_active(false);
        t.track_over = &arch;
        GameObject& token = HurdleModels::revive_token(world, &feature);
        token.set_position(PickupPlacement::lane_point(*wp, 0, 0));
        token.set_euler({0, wp->euler().y, 0});
        if (GameObject* coin = token.find("revive_coin"))
            coin->add_component<csRotate>().YRotateSpeed = 2;
        token.set_active(false);
        t.revive_obj = &token;
    }
}

}  // namespace skv
