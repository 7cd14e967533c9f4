#include "scenes/pickup_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "track/cash_spin.hpp"
#include "track/checkpoint_spawner.hpp"
#include "track/face_player.hpp"
#include "track/passed_remover.hpp"
#include "track/pickup_spawner.hpp"
#include "track/revive_spawner.hpp"
#include "track/rotation_lock.hpp"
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
    for (int i = 0; i < 60 * 30 && !col->armed(); ++i) w.step(1.0 / 60);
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
    // Its caption tells what this race earned.
    ASSERT_TRUE(popups->cash_caption);
    EXPECT_EQ(popups->cash_caption->text, "CASH +" + std::to_string(paid));
}

// The placed copies move: the coin spins about its own x axis over its shadow, which stays
// flat on the road, and the star turns to face the rider.
TEST(PickupBuilder, CopiesSpinAndTurnToTheRider) {
    World w(4);
    handle_intro_and_play::ist_time(w) = false;  // the race as after a restart: no intro
    w.store().set_int(keys::play_help_boost_motion, 1);
    w.store().set_int(keys::play_help_slow_motion, 1);
    SceneCatalog::register_scenes(w, shipped());
    ASSERT_TRUE(w.load_scene_now("level_1"));
    const RaceRig* rig = w.statics<ActiveRace>().live();
    ASSERT_TRUE(rig);
    rig->bike->get_component<BoxCollider>()->set_enabled(false);  // nothing is collected
    auto* cash = w.find("cash_obj")->get_component<cash_obj>();
    auto* stars = w.find("Stars")->get_component<Stars_handler>();
    for (int i = 0; i < 60 * 20 && !(cash->last_copy() && stars->last_copy()); ++i)
        w.step(1.0 / 60);
    GameObject* coin_copy = cash->last_copy();
    GameObject* star_copy = stars->last_copy();
    ASSERT_TRUE(coin_copy && star_copy);

    GameObject* coin = coin_copy->find("cash_trigger/coin");
    ASSERT_TRUE(coin);
    ASSERT_TRUE(coin->get_component<cash_rotate>());
    ASSERT_TRUE(coin_copy->find("cash_trigger/dollar")->get_component<cash_rotate>());
    GameObject* shadow = coin_copy->find("shadow");
    ASSERT_TRUE(shadow);
    ASSERT_TRUE(shadow->get_component<child_rotation>());
    GameObject* star = star_copy->find("star_trigger/star_body");
    ASSERT_TRUE(star);
    ASSERT_TRUE(star->get_component<rotate>());

    const Quat before = coin->local_rotation();
    for (int i = 0; i < 30; ++i) w.step(1.0 / 60);
    // Half a second at 50 degrees a second: 25 degrees about the coin's own x axis.
    const Quat turn = before.inverse() * coin->local_rotation();
    const float angle = 2 * std::acos(std::min(1.0f, std::abs(turn.w))) * 180 / 3.14159265f;
    EXPECT_NEAR(angle, 25, 1.5f);
    EXPECT_GT(std::abs(turn.x), 0.99f * std::sin(angle * 3.14159265f / 360));
    // The shadow lies flat under the coin, on the road, though the copy is pitched.
    EXPECT_GT(std::abs(dot(shadow->rotation().rotate({0, 1, 0}), {0, 1, 0})), 0.999f);
    EXPECT_LT(std::abs(dot(coin_copy->rotation().rotate({0, 1, 0}), {0, 1, 0})), 0.01f);
    EXPECT_NEAR(shadow->position().y, coin_copy->position().y - 6.75f, 0.2f);
    EXPECT_NEAR(shadow->position().x, coin_copy->position().x, 0.2f);
    EXPECT_NEAR(shadow->position().z, coin_copy->position().z, 0.2f);
    // The star faces the rider.
    const Vec3 to_rider = (rig->bike->position() - star->position()).normalized();
    EXPECT_GT(dot(star->rotation().rotate({0, 0, 1}), to_rider), 0.99f);
}

}  // namespace
}  // namespace skv
