#pragma once
// A race scene built from a shipped level, with the saved choices a test asks for.

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "common/world.hpp"
#include "formats/ui_screens.hpp"
#include "race_flow/intro_switch.hpp"
#include "scenes/race_scene_builder.hpp"
#include "scenes/scene_catalog.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {

struct Race {
    World w;
    UnreceivedSends unreceived{w};
    bool every_send_received = true;  // a test that sends an unknown name on purpose clears it
    RaceRig rig;
    std::shared_ptr<const LevelSettings> level;

    // `tutorials_seen`: both tutorials were shown in an earlier race.
    explicit Race(int number = 1, int bike = 0, bool tutorials_seen = false, int boosts = 0,
                  const std::string& content_dir = SKV_CONTENT_DIR) {
        w.statics<UiScreens>().content_dir = content_dir;
        handle_intro_and_play::ist_time(w) = false;  // the race as after a restart: no intro
        LevelList levels;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
        level = SceneCatalog::find_level(levels, number);
        w.store().set_int("Player", bike);
        w.store().set_int("play_help_boost_motion", tutorials_seen ? 1 : 0);
        w.store().set_int("play_help_slow_motion", tutorials_seen ? 1 : 0);
        w.store().set_int("boost_motion", boosts);
        rig = RaceSceneBuilder::build(w, level);
        w.finish_setup();
    }
    ~Race() {
        if (every_send_received) {
            EXPECT_TRUE(unreceived.names().empty()) << "sent with no receiver:\n"
                                                    << unreceived.text();
        }
    }
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;
    GameObject& named(std::string_view n) {
        GameObject* o = w.find_any(n);
        EXPECT_NE(o, nullptr) << n;
        return *o;
    }
    void frames(int n) { run_frames(w, n); }
};

}  // namespace skv::test
