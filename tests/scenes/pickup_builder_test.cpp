#include "scenes/pickup_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/audio_source.hpp"
#include "common/box_collider.hpp"
#include "common/ui_text.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/intro_switch.hpp"
#include "race_flow/race_controller.hpp"
#include "race_flow/result_popups.hpp"
#include "race_flow/sound_counts.hpp"
#include "scenes/active_race.hpp"
#include "scenes/scene_catalog.hpp"
#include "track/bike_contacts.hpp"
#include "track/cash_spawner.hpp"
#include "track/checkpoint_spawner.hpp"
#include "track/passed_remover.hpp"
#include "track/pickup_spawner.hpp"
#include "track/revive_spawner.hpp"
#include "track/shield_spawner.hpp"
#include "track/star_spawner.hpp"

namespace skv {
namespace {

const LevelList& shipped() {
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

// Each shipped race finds its spawners by the contract's names, bound to the HUD without a
// complaint, and places pickups ahead of the bike as the race runs.
TEST(PickupBuilder, ShippedRacesWireTheirSpawnersAndHud) {
    for (int n = 1; n <= 3; ++n) {
        World w(n);
        handle_intro_and_play::ist_time(w) = false;  // the race as after a restart: no intro
        w.store().set_int(keys::play_help_boost_motion, 1);
        w.store().set_int(keys::play_help_slow_motion, 1);
        w.events().set_enabled(true);
        SceneCatalog::register_scenes(w, shipped());
        ASSERT_TRUE(w.load_scene_now("level_" + std::to_string(n)));
        const LevelSettings& level = *SceneCatalog::find_level(shipped(), n);
        GameObject* cp_obj = w.find("create_check_point");
        GameObject* st_obj = w.find("Stars");
        ASSERT_NE(cp_obj, nullptr);
        ASSERT_NE(st_obj, nullptr);
        auto* cp = cp_obj->get_component<create_check_point>();
        auto* st = st_obj->get_component<Stars_handler>();
        ASSERT_NE(cp, nullptr);
        ASSERT_NE(st, nullptr);
        EXPECT_EQ(cp->Total_checkpoint, level.spawners.checkpoints.total);
        EXPECT_EQ(cp->check_point_for_lap, level.objectives.checkpoints);
        EXPECT_EQ(st->total_stars, level.spawners.stars.total);
        EXPECT_TRUE(cp->Checkpoint_got_text);
        EXPECT_TRUE(st->Star_got_text);
        EXPECT_TRUE(cp->obj_completed);
        EXPECT_FALSE(w.log().contains("no pickup element"));
        EXPECT_NE(w.find_component<shield_gen>(), nullptr);
        EXPECT_NE(w.find_component<revive_chance>(), nullptr);
        int generators = 0;
        for (Component* c : w.components())
            if (c && dynamic_cast<prefeb_generator*>(c)) ++generators;
        EXPECT_EQ(generators, 3 + int(level.spawners.generators.size()));

        for (int i = 0; i < 60 * 12; ++i) w.step(1.0 / 60);
        EXPECT_GE(cp->spawned(), 1);
        EXPECT_GE(st->spawned(), 1);
        EXPECT_NE(w.events().lines().find("\"type\":\"spawn\",\"what\":\"Check_point\""),
                  std::string::npos);
        // A collected checkpoint shows on the HUD (the bike may have ridden through some).
        int before = std::stoi(cp->Checkpoint_got_text->text);
        cp_obj->send_message("got_Check_point");
        EXPECT_EQ(cp->Checkpoint_got_text->text, std::to_string(before + 1));
    }
}

// Copies the bike rides past clear themselves, so a long race keeps only the few ahead.
TEST(PickupBuilder, PassedCopiesClearThemselves) {
    World w(5);
    w.store().set_int(keys::play_help_boost_motion, 1);
    w.store().set_int(keys::play_help_slow_motion, 1);
    w.events().set_enabled(true);
    SceneCatalog::register_scenes(w, shipped());
    ASSERT_TRUE(w.load_scene_now("level_1"));
    const RaceRig* rig = w.statics<ActiveRace>().live();
    ASSERT_TRUE(rig);
    // The bike collects nothing and meets nothing: every copy is left behind.
    rig->bike->get_component<BoxCollider>()->set_enabled(false);
    size_t spawned = 0, most = 0;
    for (int f = 0; f < 60 * 150; ++f) {
        w.step(1.0 / 60);
        for (size_t at = w.events().lines().find("\"spawn\""); at != std::string::npos;
             at = w.events().lines().find("\"spawn\"", at + 1))
            ++spawned;
        w.events().clear();
        size_t live = 0;
        for (Component* c : w.components())
            if (c && dynamic_cast<crossed_by_player*>(c)) ++live;
        most = std::max(most, live);
    }
    EXPECT_GT(spawned, 40u);
    EXPECT_LT(most, spawned / 2) << "of " << spawned << " copies placed";
}

// The bike collects the cash coins the race places: each one touched is counted on the HUD's
// "$", sounds, leaves the track and adds its reward to the saved cash that the result popup
// shows.
TEST(PickupBuilder, CashCoinsAreCollectedCountedAndPaid) {
    World w(3);
    handle_intro_and_play::ist_time(w) = false;  // the race as after a restart: no intro
    w.store().set_int(keys::play_help_boost_motion, 1);
    w.store().set_int(keys::play_help_slow_motion, 1);
    SceneCatalog::register_scenes(w, shipped());
    ASSERT_TRUE(w.load_scene_now("level_1"));
    const RaceRig* rig = w.statics<ActiveRace>().live();
    ASSERT_TRUE(rig);
    auto* col = rig->bike->get_component<colission>();
    auto* cash = w.find("cash_obj")->get_component<cash_obj>();
    ASSERT_TRUE(cash->cash_got_text);
    EXPECT_EQ(cash->cash_got_text->text, "0");
    for (int i = 0; i < 60 * 8 && !col->armed(); ++i) w.step(1.0 / 60);
    ASSERT_TRUE(col->armed());
    const int score = keys::read_int(w.store(), keys::Score);
    for (int coin = 1; coin <= 3; ++coin) {
        // The next copy the spawner places, brought onto the bike.
        GameObject* copy = cash->last_copy();
        for (int i = 0; i < 60 * 20 && !copy; ++i) {
            w.step(1.0 / 60);
            copy = cash->last_copy();
        }
        ASSERT_TRUE(copy);
        ASSERT_TRUE(copy->find("cash_trigger")->compare_tag("Cash"));
        // Every voice is quiet before the coin, so that its sound is heard.
        for (Component* c : w.components())
            if (auto* a = dynamic_cast<AudioSource*>(c)) a->stop();
        const int played = w.statics<SoundCounts>().played[3];
        const int got = cash->Total_cash_collected();
        Handle<GameObject> held(copy);
        copy->set_position(rig->bike->position() + Vec3{0, 2.5f, 0});
        w.step(1.0 / 60);
        w.step(1.0 / 60);
        EXPECT_FALSE(held) << "the coin leaves the track";
        EXPECT_EQ(cash->Total_cash_collected(), got + 1);
        EXPECT_EQ(cash->cash_got_text->text, std::to_string(got + 1));
        EXPECT_EQ(w.statics<SoundCounts>().played[3], played + 1);
    }
    const int paid = keys::read_int(w.store(), keys::Score) - score;
    EXPECT_GE(paid, 3 * colission::kCashScore);
    EXPECT_EQ(paid % 10, 0);
    // The pause popup shows the cash, coins included.
    auto* controller = w.find_component<handle_canvas_while_playing>();
    ASSERT_TRUE(controller);
    controller->Pause_resume();
    LoadingPopupsManager* popups = LoadingPopupsManager::instance(w);
    ASSERT_TRUE(popups && popups->cash);
    EXPECT_EQ(popups->cash->text, std::to_string(keys::read_int(w.store(), keys::Score)));
}

}  // namespace
}  // namespace skv
