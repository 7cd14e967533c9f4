/*
 * Builds scenes in a World from plain calls: make_path gives a root with child waypoints,
 * make_mover puts a carrier on it, and the run functions step the world.
 */
#include "support/scene_fixtures.hpp"

#include "ride/speed_and_lean.hpp"

#include <cmath>

namespace skv::test {

std::string UnreceivedSends::text() const {
    std::string t;
    for (const std::string& n : names_) t += n + "\n";
    return t;
}

GameObject& make_path(World& w, const std::vector<Vec3>& points,
                      const std::vector<std::string>& names) {
    GameObject& root = w.create_object("path");
    auto& pm = root.add_component<PathManager>();
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject& wp = w.create_object(i < names.size() ? names[i] : "Waypoint", &root);
        wp.set_position(points[i]);
        pm.waypoints.emplace_back(&wp);
    }
    return root;
}

std::vector<Vec3> circle_points(int n, float radius) {
    std::vector<Vec3> pts;
    for (int i = 0; i < n; ++i) {
        // The points are 360/n degrees apart and the first is not repeated at the end: n = 4 with
        // radius 10 gives about (0,0,10), (10,0,0), (0,0,-10), (-10,0,0).
        float a = 2 * kPi * float(i) / float(n);
        pts.push_back({radius * std::sin(a), 0, radius * std::cos(a)});
    }
    return pts;
}

hoMove& make_mover(World& w, GameObject& path, float speed, bool close) {
    GameObject& c = w.create_object("carrier");
    auto& m = c.add_component<hoMove>();
    // The path object must carry a PathManager, as the root from make_path does.
    m.pathContainer = path.get_component<PathManager>();
    m.onStart = true;
    m.closePath = close;
    m.speed = speed;
    return m;
}

void run_frames(World& w, int frames, double dt) {
    for (int i = 0; i < frames; ++i) w.step(dt);
}

int run_to_go(World& w, int max_frames) {
    return run_until(
        w,
        [&] {
            // Looked up again before each step, so a bike that appears or wakes during the run is
            // noticed; no bike counts as not started.
            const GameObject* bike = w.find_with_tag("Player");
            const auto* speed = bike ? bike->get_component<player_speed_and_bend>() : nullptr;
            return speed && speed->is_active_and_enabled();
        },
        max_frames);
}

}  // namespace skv::test
