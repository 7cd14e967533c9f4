/*
 * Checks the traffic of the shipped levels, first as it is built and then as it rides. One test
 * loads each level without its intro and inspects lanes, riders, movers and lane-change markers.
 * The other two judge numbers from whole races: ride_race steps a race frame by frame and keeps
 * the longest spell between lanes and the closest pair in a lane, and shipped_rides runs that for
 * levels 1 to 6 on its first call and hands both tests the stored results.
 */
#include <gtest/gtest.h>

#include "race_flow/intro_switch.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/box_collider.hpp"
#include "common/world.hpp"
#include "race_fixture.hpp"
#include "scenes/scene_catalog.hpp"
#include "track/bike_contacts.hpp"
#include "track/heavy_steering.hpp"
#include "track/light_steering.hpp"
#include "track/traffic_dresser.hpp"
#include "track/traffic_follower.hpp"
#include "track/traffic_lean.hpp"
#include "track/traffic_mover.hpp"
#include "track/traffic_spacing.hpp"

namespace skv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(TrafficBuilder, ShippedLevelsFillTheirLanesWithBothRiderKindsThatRideRound) {
    LevelList levels;
    std::string error;
    // An empty list would let the loop below pass without checking anything, so a failed load ends
    // the test here.
    ASSERT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
    for (const auto& level : levels) {
        World w(5);
        w.store().set_int("play_help_boost_motion", 1);
        w.store().set_int("play_help_slow_motion", 1);
        SceneCatalog::register_scenes(w, levels);
        handle_intro_and_play::ist_time(w) = false;  // as after a restart: no intro
        ASSERT_TRUE(w.load_scene_now(SceneCatalog::level_scene_name(level->number)));
        std::vector<GameObject*> groups;
        w.find_all_with_tag("Traffic", groups);
        ASSERT_EQ(groups.size(), 3u) << level->path;
        int heavy = 0, light = 0;
        std::vector<const iMove*> movers;
        for (GameObject* g : groups) {
            // The lane comes from the last character of the group's name, so a name ending in '2'
            // gives lane 2. The two asserts keep lane - 1 inside vehicles_per_lane.
            const int lane = g->name().back() - '0';
            ASSERT_GE(lane, 1);
            ASSERT_LE(lane, 3);
            EXPECT_EQ(int(g->child_count()), level->traffic.vehicles_per_lane[size_t(lane - 1)]);
            for (GameObject* v : g->children()) {
                ASSERT_NE(v->get_component<Select_bike>(), nullptr);
                const follow_imove_obj* f = v->get_component<follow_imove_obj>();
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->track_num, lane);
                EXPECT_EQ(f->waypoints_length, int(level->waypoints.size()));
                // Movers of all three groups go into one list; distance is later measured on the
                // object a vehicle follows, not on the vehicle itself.
                movers.push_back(f->imove_to_follow->get_component<iMove>());
                GameObject* body = v->get_component<Select_bike>()->heavy.get();
                ASSERT_NE(body, nullptr);
                EXPECT_NE(body->get_component<BoxCollider>(), nullptr);
                EXPECT_NE(body->find("heavy/bike_crb"), nullptr);
                EXPECT_NE(body->find("heavy/biker-v3"), nullptr);
                heavy += body->get_component<Show_turning_heavy>() ? 1 : 0;
                light += body->get_component<Show_turning_harlay>() ? 1 : 0;
            }
        }
        EXPECT_GT(heavy, 0);
        EXPECT_GT(light, 0);
        std::vector<Vec3> before;
        for (const iMove* m : movers) before.push_back(m->game_object().position());
        // 120 frames of 1/60 s make 2 seconds. The distance is taken straight from start to end,
        // so a mover in a bend must ride further than 20 along its path to pass.
        for (int i = 0; i < 120; ++i) w.step(kFrame);
        for (size_t i = 0; i < movers.size(); ++i) {
            EXPECT_TRUE(movers[i]->onStart);
            EXPECT_GT(distance(before[i], movers[i]->game_object().position()), 20)
                << movers[i]->game_object().name() << " rides on";
        }
        // The lane changes are marked on the traffic path.
        GameObject* path = w.find("traffic_path");
        ASSERT_NE(path, nullptr);
        for (const TrafficLaneChange& lc : level->traffic.lane_changes) {
            // leave and back are child indices of the path. A lane change for lane 2 needs a child
            // hc_2 where the vehicle leaves and hg_2 where it comes back.
            EXPECT_EQ(path->child(size_t(lc.leave))->name(), "hc_" + std::to_string(lc.lane));
            EXPECT_EQ(path->child(size_t(lc.back))->name(), "hg_" + std::to_string(lc.lane));
        }
    }
}

// What the traffic of one level did over a whole race, the bike shielded so that no crash
// stops a vehicle: the longest spell any vehicle rode between two lanes, and the closest
// two vehicles of one lane came.
struct TrafficRide {
    double longest_between = 0;
    std::string longest_who;
    float closest = 1e9f;
    std::string closest_who;
};

TrafficRide ride_race(int number, double seconds) {
    test::Race race(number, 0, true);
    TrafficRide out;
    std::vector<GameObject*> groups;
    race.w.find_all_with_tag("Traffic", groups);
    std::map<const GameObject*, double> between;  // body -> seconds off every lane
    auto* col = race.rig.bike->get_component<colission>();
    const double dt = 1.0 / 60;
    for (int f = 0; f < int(seconds / dt); ++f) {
        // Set again before each step, so a shield lost during the last step is back before the
        // bike can be hit.
        if (col) col->have_shield = true;
        race.w.step(dt);
        const double ridden = race.w.clock().delta_time();  // still once the race is over
        for (GameObject* g : groups) {
            std::vector<const GameObject*> bodies;
            for (GameObject* v : g->children()) {
                const GameObject* body = v->get_component<Select_bike>()->heavy.get();
                bodies.push_back(body);
                const float x = body->local_position().x;
                bool in_lane = false;
                for (float lane : TrafficLean::kLaneOffset)
                    in_lane = in_lane || std::abs(x - lane) < 1e-3f;
                // A new body starts at 0. Touching a lane offset puts the count back to 0, so this
                // measures one unbroken spell and not a total: 60 frames off the lanes at 1/60 s
                // give 1 second.
                double& t = between[body];
                t = in_lane ? 0 : t + ridden;
                if (t > out.longest_between) {
                    out.longest_between = t;
                    out.longest_who = v->name() + " at x " + std::to_string(x);
                }
            }
            // b starts after a, so a pair is measured once and a body is not compared with itself;
            // four vehicles give six pairs. Vehicles of different groups are not compared.
            for (size_t a = 0; a < bodies.size(); ++a)
                for (size_t b = a + 1; b < bodies.size(); ++b) {
                    const float d = distance(bodies[a]->position(), bodies[b]->position());
                    if (d < out.closest) {
                        out.closest = d;
                        out.closest_who = bodies[a]->parent()->name() + " and " +
                                          bodies[b]->parent()->name() + " at " +
                                          std::to_string(f * dt) + " s";
                    }
                }
        }
    }
    return out;
}

const std::vector<TrafficRide>& shipped_rides() {
    // The static is filled once, by whichever test asks first, so the six races of 150 seconds are
    // not simulated again for the second test. Entry i holds level i + 1.
    static const std::vector<TrafficRide> rides = [] {
        std::vector<TrafficRide> r;
        for (int n = 1; n <= 6; ++n) r.push_back(ride_race(n, 150));
        return r;
    }();
    return rides;
}

// A vehicle that leaves its lane arrives in the next one and comes back: no spell between
// lanes lasts longer than one leaving and one coming back (about 1.7 and 1.2 seconds).
TEST(TrafficBuilder, VehiclesNeverRideBetweenLanesForLong) {
    for (size_t i = 0; i < shipped_rides().size(); ++i) {
        const TrafficRide& r = shipped_rides()[i];
        // 1.7 + 1.2 is 2.9 seconds, which leaves 0.1 to spare.
        EXPECT_LE(r.longest_between, 3.0) << "level " << i + 1 << ": " << r.longest_who;
    }
}

// Vehicles of one lane keep at least a length apart for a whole race, overtakes and their
// jumps ahead included.
TEST(TrafficBuilder, VehiclesOfOneLaneKeepALengthApart) {
    for (size_t i = 0; i < shipped_rides().size(); ++i) {
        const TrafficRide& r = shipped_rides()[i];
        EXPECT_GE(r.closest, traffic_gap::kLength) << "level " << i + 1 << ": " << r.closest_who;
    }
}

}  // namespace
}  // namespace skv
