#pragma once
// A race scene of level 1 for bot tests, emptied of traffic, hurdles and pickups unless a
// test asks for them, and a way to ride it with a bot.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "bot/bot_rider.hpp"
#include "common/world.hpp"
#include "formats/level_settings.hpp"
#include "formats/ui_screens.hpp"
#include "race_flow/intro_switch.hpp"
#include "scenes/race_scene_builder.hpp"
#include "scenes/scene_catalog.hpp"
#include "support/scene_fixtures.hpp"
#include "track/bike_contacts.hpp"

namespace skv::test {

struct BotRace {
    World w;
    UnreceivedSends unreceived{w};
    RaceRig rig;

    // `edit` changes the emptied level before the scene is built.
    explicit BotRace(const std::function<void(LevelSettings&)>& edit = {}, int boosts = 0,
                     int tokens = 0) {
        w.statics<UiScreens>().content_dir = SKV_CONTENT_DIR;
        handle_intro_and_play::ist_time(w) = false;
        LevelList levels;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
        auto level = std::make_shared<LevelSettings>(*SceneCatalog::find_level(levels, 1));
        level->traffic.vehicles_per_lane = {0, 0, 0};
        level->hurdles.enabled = false;
        SpawnerSettings& s = level->spawners;
        s.checkpoints.total = 0;
        s.cash.total = 0;
        s.stars.used = false;
        s.shields.used = false;
        s.health.used = false;
        s.boost.used = false;
        s.slow_motion.used = false;
        s.revive_token = false;
        s.generators.clear();
        if (edit) edit(*level);
        w.store().set_int("play_help_boost_motion", 1);
        w.store().set_int("play_help_slow_motion", 1);
        w.store().set_int("boost_motion", boosts);
        w.store().set_int("Revive_chance", tokens);
        rig = RaceSceneBuilder::build(w, level);
        w.finish_setup();
    }
    ~BotRace() {
        EXPECT_TRUE(unreceived.names().empty()) << "sent with no receiver:\n" << unreceived.text();
    }
    BotRace(const BotRace&) = delete;
    BotRace& operator=(const BotRace&) = delete;
    colission& contacts() { return *rig.bike->get_component<colission>(); }
    float lane_offset() { return rig.bike->local_position().x; }
    // Steps the world with the bot driving until `until` holds or the frames run out; the
    // frames taken.
    int ride(BotRider& bot, int frames, const std::function<bool()>& until = {}) {
        for (int f = 1; f <= frames; ++f) {
            bot.drive(w);
            w.step(1.0 / 60.0);
            if (until && until()) return f;
        }
        return frames;
    }
    // Steps without a rider.
    void idle(int frames) {
        for (int f = 0; f < frames; ++f) w.step(1.0 / 60.0);
    }
};

}  // namespace skv::test
