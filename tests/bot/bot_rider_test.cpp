#include "bot/bot_rider.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "art/pickup_models.hpp"
#include "bot_race.hpp"
#include "common/memory_store.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/race_controller.hpp"
#include "ride/path_mover.hpp"
#include "ride/speed_and_lean.hpp"
#include "scenes/scene_catalog.hpp"
#include "session/race_simulation.hpp"
#include "track/pickup_placement.hpp"

namespace skv {
namespace {

using test::BotRace;

constexpr int kArmFrames = 60 * 20;  // the start sequence arms the contacts well within this

// The race after its start sequence, with the contacts armed.
void start(BotRace& r, BotRider& bot) {
    r.ride(bot, kArmFrames, [&] { return r.contacts().armed(); });
    ASSERT_TRUE(r.contacts().armed());
}

TEST(BotRider, leaves_the_lane_of_a_vehicle_ahead) {
    auto one_vehicle_ahead = [](LevelSettings& l) {
        l.traffic.vehicles_per_lane = {0, 1, 0};
        l.traffic.lane_changes.clear();
    };
    // Without a rider the bike stays in the middle lane and runs into the vehicle.
    BotRace idle(one_vehicle_ahead);
    test::run_to_go(idle.w);
    idle.idle(3600);  // the traffic has had the start's head start
    EXPECT_GE(idle.contacts().traffic_hits(), 1);

    BotRace r(one_vehicle_ahead);
    BotRider bot(1, 3);
    test::run_to_go(r.w);
    float widest = 0;
    r.ride(bot, 3600, [&] {
        widest = std::max(widest, std::fabs(r.lane_offset()));
        return false;
    });
    EXPECT_EQ(r.contacts().traffic_hits(), 0);
    EXPECT_GT(widest, 13.5f);  // it rode in an outer lane
    EXPECT_GE(bot.counts().lane_changes, 1);
}

TEST(BotRider, takes_a_pickup_within_sight) {
    for (float lane : {-14.5f, 14.5f}) {
        BotRace r;
        BotRider bot(1, 5);
        start(r, bot);
        // A star in an outer lane five waypoints ahead (about 200 units), where the bike
        // cannot be by chance: it rides the middle lane of an empty road.
        const int at = r.rig.carrier->get_component<hoMove>()->currentPoint + 5;
        GameObject* wp = r.rig.path->child(size_t(at) % r.rig.path->child_count());
        ASSERT_NE(wp, nullptr);
        r.w.instantiate([](World& w) -> GameObject& { return PickupModels::star(w); },
                        PickupPlacement::lane_point(*wp, lane, 1.5f));
        r.ride(bot, 300, [&] { return r.contacts().pickups("Star") > 0; });
        EXPECT_EQ(r.contacts().pickups("Star"), 1) << "star in lane " << lane;
        EXPECT_NEAR(r.lane_offset(), lane, 1.0f);
    }
}

TEST(BotRider, boosts_on_a_clear_straight_only_with_a_charge) {
    for (int charges : {0, 2}) {
        BotRace r({}, charges);
        BotRider bot(1, 9);
        bool doubled = false;
        r.ride(bot, 600, [&] {
            doubled = doubled || r.w.clock().time_scale() == 2;
            return false;
        });
        EXPECT_EQ(doubled, charges > 0) << charges << " charges";
        EXPECT_EQ(bot.counts().boosts > 0, charges > 0);
        EXPECT_EQ(keys::read_int(r.w.store(), keys::boost_motion), charges - bot.counts().boosts);
    }
}

TEST(BotRider, slows_time_in_dense_traffic_only_with_a_charge) {
    for (int charges : {0, 1}) {
        BotRace r([](LevelSettings& l) { l.traffic.vehicles_per_lane = {4, 4, 4}; });
        r.w.store().set_int(keys::slow_motion, charges);
        BotRider bot(1, 4);
        test::run_to_go(r.w);
        bool halved = false;
        r.ride(bot, 3600, [&] {
            halved = halved || r.w.clock().time_scale() == 0.5f;
            return halved;
        });
        EXPECT_EQ(halved, charges > 0) << charges << " charges";
        EXPECT_EQ(bot.counts().slow_motions, charges);
        EXPECT_EQ(keys::read_int(r.w.store(), keys::slow_motion), 0);
    }
}

TEST(BotRider, presses_revive_only_with_a_token) {
    for (int tokens : {0, 1}) {
        BotRace r({}, 0, tokens);
        BotRider bot(1, 2);
        start(r, bot);
        r.rig.bike->get_component<player_speed_and_bend>()->death();
        auto* canvas = handle_canvas_while_playing::instance(r.w);
        ASSERT_NE(canvas, nullptr);
        r.ride(bot, 900, [&] { return canvas->race_over() || bot.counts().revives > 0; });
        const auto& record = handle_canvas_while_playing::record(r.w);
        if (tokens > 0) {
            EXPECT_EQ(bot.counts().revives, 1);
            EXPECT_EQ(record.revives, 1);
            EXPECT_EQ(keys::read_int(r.w.store(), keys::Revive_chance), 0);
            r.ride(bot, 300);
            EXPECT_EQ(r.rig.bike->get_component<player_speed_and_bend>()->current_state,
                      player_speed_and_bend::state::alive);
        } else {
            EXPECT_EQ(bot.counts().revives, 0);
            EXPECT_EQ(record.outcome, "failed");
        }
    }
}

// A whole race of the shipped levels through RaceSimulation, as `simulate --bot` runs it.
SimulationSummary bot_run(int level, float skill, uint64_t seed, double seconds = 900,
                          BotRider::Counts* counts = nullptr) {
    LevelList levels;
    std::string error;
    EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
    MemoryStore store;
    BotRider bot(skill, seed);
    SimulationOptions o;
    o.level = level;
    o.seconds = seconds;
    o.seed = seed;
    o.store = &store;
    o.before_step = [&bot](World& w) { bot.drive(w); };
    o.stop_at_end = true;
    SimulationSummary s;
    EXPECT_TRUE(RaceSimulation::run(levels, o, s, error)) << error;
    if (counts) *counts = bot.counts();
    return s;
}

// The summary without "wall_seconds", the one field that differs from run to run.
std::string without_wall(std::string json) {
    size_t at = json.find("\"wall_seconds\":");
    if (at == std::string::npos) return json;
    size_t end = json.find(',', at);
    return json.erase(at, end - at + 1);
}

TEST(BotRider, rides_a_fresh_race_to_its_end_and_stops) {
    // A fresh store: both tutorial pages come up and the bot swipes them away.
    BotRider::Counts counts;
    const SimulationSummary s = bot_run(1, 1, 4, 900, &counts);
    EXPECT_EQ(counts.tutorial_swipes, 2);
    EXPECT_GE(counts.presses, 1);  // the end popup's menu button
    EXPECT_NE(s.outcome, "racing");
    EXPECT_LT(s.real_seconds, 300) << "the run stops soon after the race ends";
    EXPECT_EQ(s.scene, "Level_1");  // it stopped as the bot left: the summary shows the race
    EXPECT_GE(s.checkpoints + s.stars, 1);
}

TEST(BotRider, same_seed_and_skill_ride_the_same_race) {
    const std::string a = without_wall(bot_run(2, 0.6f, 11, 60).to_json());
    EXPECT_EQ(a, without_wall(bot_run(2, 0.6f, 11, 60).to_json()));
    EXPECT_NE(a, without_wall(bot_run(2, 0.6f, 12, 60).to_json()));
    EXPECT_NE(a, without_wall(bot_run(2, 0.2f, 11, 60).to_json()));
}

TEST(BotSkill, more_skill_sees_further_reacts_sooner_and_slips_less) {
    const BotSkill weak{0.2f}, good{1}, wild{std::nanf("")}, over{7};
    EXPECT_GT(good.sight(), weak.sight());
    EXPECT_LT(good.reaction_frames(), weak.reaction_frames());
    EXPECT_LT(good.slip_chance(), weak.slip_chance());
    EXPECT_EQ(good.slip_chance(), 0);
    EXPECT_EQ(over.sight(), good.sight());  // out of range: clamped
    EXPECT_TRUE(std::isfinite(wild.sight()));
}

}  // namespace
}  // namespace skv
