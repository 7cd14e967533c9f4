#include "scenes/race_end_builder.hpp"

#include <gtest/gtest.h>

#include "race_flow/intro_switch.hpp"

#include <string>

#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "scenes/active_race.hpp"
#include "scenes/scene_catalog.hpp"
#include "track/bike_contacts.hpp"

namespace skv {
namespace {

// The level files are parsed on the first call and kept for the process; a failed load is reported
// with its message.
const LevelList& shipped() {
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

// A returning player's race: the camera move, the start panel that hides itself, contacts
// armed just after, and the points label found by its tag.
TEST(RaceEndBuilder, ALaterRaceStartsWithTheStartPanelAndArmsTheBike) {
    World w(2);
    w.store().set_int(keys::play_help, 1);
    w.store().set_int(keys::play_help_boost_motion, 1);
    w.store().set_int(keys::play_help_slow_motion, 1);
    SceneCatalog::register_scenes(w, shipped());
    handle_intro_and_play::ist_time(w) = false;  // as after a restart: no intro
    ASSERT_TRUE(w.load_scene_now("level_1"));
    const RaceRig* rig = w.statics<ActiveRace>().live();
    ASSERT_TRUE(rig);
    GameObject* panel = w.find_any("Start_cat");
    ASSERT_TRUE(panel);
    auto* col = rig->bike->get_component<colission>();
    auto at = [&](double t) {
        while (w.clock().time() < t) w.step(1.0 / 60);
    };
    at(2.9);
    EXPECT_FALSE(panel->active_self());
    EXPECT_FALSE(col->armed());
    // After the camera move, the countdown; its end is the start panel, armed just after.
    at(3.1);
    EXPECT_TRUE(w.find_any("count_3")->active_in_hierarchy());
    EXPECT_FALSE(panel->active_self());
    while (!panel->active_self() && w.clock().time() < 12) w.step(1.0 / 60);
    ASSERT_TRUE(panel->active_self());
    const double go = w.clock().time();
    EXPECT_GT(go, 5);
    EXPECT_FALSE(w.find_any("count_1")->active_in_hierarchy());
    at(go + 0.3);
    EXPECT_TRUE(col->armed());
    at(go + 2);
    GameObject* points = w.find_with_tag("score");
    ASSERT_TRUE(points);
    EXPECT_EQ(points->get_component<UiText>()->text, "0");
    EXPECT_FALSE(w.find_any("help_cat")->active_self());
    for (const auto& l : w.log().lines())
        EXPECT_EQ(l.text.find("not played"), std::string::npos) << l.text;
}

}  // namespace
}  // namespace skv
