#include "bot/bot_rider.hpp"

#include <gtest/gtest.h>

#include <string>

#include "bot_race.hpp"
#include "common/memory_store.hpp"
#include "menus/saved_keys.hpp"
#include "ride/swipe.hpp"
#include "scenes/race_simulation.hpp"
#include "scenes/scene_catalog.hpp"

namespace skv {
namespace {

// The summary without "wall_seconds", the one field that differs from run to run.
std::string without_wall(std::string json) {
    size_t at = json.find("\"wall_seconds\":");
    if (at == std::string::npos) return json;
    size_t end = json.find(',', at);
    return json.erase(at, end - at + 1);
}

std::string bot_run(int level, float skill, uint64_t seed) {
    LevelList levels;
    std::string error;
    EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
    MemoryStore store;
    BotRider bot(skill, seed);
    SimulationOptions o;
    o.level = level;
    o.seconds = 40;
    o.seed = seed;
    o.store = &store;
    o.before_step = [&bot](World& w) { bot.drive(w); };
    o.stop_at_end = true;
    SimulationSummary s;
    EXPECT_TRUE(RaceSimulation::run(levels, o, s, error)) << error;
    return without_wall(s.to_json());
}

TEST(BotRider, same_seed_and_skill_ride_the_same_race) {
    const std::string a = bot_run(2, 0.6f, 11);
    EXPECT_EQ(a, bot_run(2, 0.6f, 11));
    EXPECT_NE(a, bot_run(2, 0.6f, 12));
}

}  // namespace
}  // namespace skv
