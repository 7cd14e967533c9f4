/*
 * Tests RaceInvariants from three sides: an untouched race must pass after every frame, a race
 * with one planted fault must fail with a message naming it, and a series of varied bot races must
 * end without a fault. The first two step a BotRace by hand. The soak goes through RaceSimulation,
 * whose hooks drive the bot before each step and check the invariants after it.
 */
#include "bot/race_invariants.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "bot/bot_rider.hpp"
#include "bot_race.hpp"
#include "common/memory_store.hpp"
#include "menus/bike_selection.hpp"
#include "progress/saved_keys.hpp"
#include "ride/fuel_tank.hpp"
#include "scenes/scene_catalog.hpp"
#include "session/race_simulation.hpp"

namespace skv {
namespace {

using test::BotRace;

TEST(RaceInvariants, a_race_as_built_holds_them) {
    BotRace r;
    BotRider bot(1, 1);
    RaceInvariants inv;
    std::string fault;
    for (int f = 0; f < 300; ++f) {
        bot.drive(r.w);
        r.w.step(1.0 / 60.0);
        ASSERT_TRUE(inv.check(r.w, fault)) << fault;
    }
}

TEST(RaceInvariants, each_fault_is_named) {
    // The message is searched for as a part of the fault text, so what comes before it, such as
    // the frame, is free to vary.
    struct Case {
        const char* what;
        std::function<void(BotRace&)> plant;
        const char* message;
    };
    // A time scale of 0.75 and a saved health of 7 lie between permitted values, so a check of the
    // lowest and highest alone would let them through.
    const Case cases[] = {
        {"fuel",
         [](BotRace& r) { r.rig.bike_parent->get_component<fueling>()->fuel_amount = 1.2f; },
         "fuel 1.2; expected -0.00166667 to 1.1"},
        {"empty tank",
         [](BotRace& r) { r.rig.bike_parent->get_component<fueling>()->fuel_amount = -0.01f; },
         "fuel -0.01; expected -0.00166667 to 1.1"},
        {"health", [](BotRace& r) { r.contacts().health = 7; }, "health 7; expected 0 to 6"},
        {"lane",
         [](BotRace& r) {
             r.rig.bike->set_local_position({-17, 0, 0});
         },
         "lane offset -17; expected -16.6667 to 16.6667"},
        {"transform",
         [](BotRace& r) {
             r.rig.camera->set_local_position({0, std::nanf(""), 0});
         },
         "has a transform that is not finite"},
        {"time scale", [](BotRace& r) { r.w.clock().set_time_scale(0.75f); },
         "time scale 0.75; expected 0, 0.5, 1 or 2"},
        {"charges", [](BotRace& r) { r.w.store().set_int(keys::slow_motion, -1); },
         "saved \"slow_motion\" is -1; expected 0 to"},
        {"saved health", [](BotRace& r) { r.w.store().set_int(keys::Health, 7); },
         "saved \"Health\" is 7; expected 6, 8 or 10"},
        {"switch", [](BotRace& r) { r.w.store().set_int(keys::Music, 2); },
         "saved \"Music\" is 2; expected 0 to 1"},
    };
    for (const Case& c : cases) {
        BotRace r;
        RaceInvariants inv;
        std::string fault;
        r.idle(60);
        ASSERT_TRUE(inv.check(r.w, fault)) << fault;
        // Checked at once, with no step between, so the race's own components get no chance to
        // change the planted value.
        c.plant(r);
        EXPECT_FALSE(inv.check(r.w, fault)) << c.what;
        EXPECT_NE(fault.find(c.message), std::string::npos) << c.what << ": " << fault;
        EXPECT_EQ(fault.rfind("frame ", 0), 0u) << fault;
    }
}

// The soak: bot races over every level, bike and a spread of skills, with the invariants
// checked after every frame. SKV_SOAK_SEED repeats a soak; each failure prints the simulate
// command that rides its race again.
constexpr int kSoakRaces = 60;
constexpr double kSoakSeconds = 240;  // a race of any level ends well within this
constexpr float kSoakSkills[] = {0.2f, 0.5f, 0.8f, 1.0f};

// The SplitMix64 step: neighbouring inputs, such as base + 1 and base + 2, come out unrelated.
// Unsigned overflow wraps, so the result does not depend on the platform.
uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

TEST(soak, bot_races) {
    uint64_t base = 0;
    if (const char* s = std::getenv("SKV_SOAK_SEED"))
        base = std::strtoull(s, nullptr, 10);
    else
        base = std::random_device{}();
    std::printf("soak: %d bot races from SKV_SOAK_SEED=%llu\n", kSoakRaces,
                static_cast<unsigned long long>(base));
    LevelList levels;
    std::string error;
    ASSERT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
    ASSERT_FALSE(levels.empty());
    const auto wall = std::chrono::steady_clock::now();
    int ended = 0;
    for (int i = 0; i < kSoakRaces; ++i) {
        const int level = levels[size_t(i) % levels.size()]->number;
        // The bike changes once per pass over the levels: with 10 levels, races 0 to 9 ride bike
        // 1, races 10 to 19 bike 2, and race 50 is back at bike 1.
        const int bike = 1 + (i / int(levels.size())) % 5;
        const float skill = kSoakSkills[size_t(mix(base + uint64_t(i))) % 4];
        // The index goes into the upper half here but is added for the skill, so after race 0 the
        // two draws mix different inputs. The modulo keeps the seed to nine digits.
        const uint64_t seed = mix(base ^ (uint64_t(i) << 32)) % 1000000000ull;
        char repeat[200];
        std::snprintf(repeat, sizeof repeat,
                      "skarvello simulate --level %d --bike %d --bot --bot-skill %g --seed %llu "
                      "--seconds %g",
                      level, bike, double(skill), static_cast<unsigned long long>(seed),
                      kSoakSeconds);
        MemoryStore store;
        store.set_int(keys::Player, bike);
        // Bikes count from 1 in the store but from 0 in full_health.
        store.set_int(keys::Health, model_selection::full_health(bike - 1));
        World world(seed);
        BotRider bot(skill, seed);
        RaceInvariants invariants;
        std::string fault;
        SimulationOptions o;
        o.level = level;
        o.seconds = kSoakSeconds;
        o.seed = seed;
        o.store = &store;
        o.before_step = [&bot](World& w) { bot.drive(w); };
        // Once a fault is set no further check runs, so the first fault is the one reported; the
        // quit request asks the race to end there.
        o.after_step = [&](World& w) {
            if (fault.empty() && !invariants.check(w, fault)) w.set_quit_requested();
        };
        o.stop_at_end = true;
        SimulationSummary summary;
        ASSERT_TRUE(RaceSimulation::run_in(world, levels, o, summary, error))
            << error << "\n  repeat: " << repeat;
        // A failure here does not stop the test, so the remaining races still run and one soak can
        // report several faults.
        EXPECT_TRUE(fault.empty()) << fault << "\n  repeat: " << repeat;
        if (summary.outcome != "racing")
            ++ended;
        else
            std::printf("soak: still racing after %g s: %s\n", kSoakSeconds, repeat);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    std::printf("soak: %d of %d races ended, %.1f s\n", ended, kSoakRaces, seconds);
    // Most bot races end well within the time; a few may not (a slow rider on a long level).
    EXPECT_GE(ended, kSoakRaces * 3 / 4) << "bot races should end within " << kSoakSeconds << " s";
}

}  // namespace
}  // namespace skv
