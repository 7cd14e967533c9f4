#include <gtest/gtest.h>

#include "race_flow/intro_switch.hpp"

#include <set>
#include <string>
#include <vector>

#include "common/box_collider.hpp"
#include "common/world.hpp"
#include "scenes/scene_catalog.hpp"
#include "track/heavy_steering.hpp"
#include "track/light_steering.hpp"
#include "track/traffic_dresser.hpp"
#include "track/traffic_follower.hpp"
#include "track/traffic_mover.hpp"

namespace skv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(TrafficBuilder, ShippedLevelsFillTheirLanesWithBothRiderKindsThatRideRound) {
    LevelList levels;
    std::string error;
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
            EXPECT_EQ(path->child(size_t(lc.leave))->name(), "hc_" + std::to_string(lc.lane));
            EXPECT_EQ(path->child(size_t(lc.back))->name(), "hg_" + std::to_string(lc.lane));
        }
    }
}

}  // namespace
}  // namespace skv
