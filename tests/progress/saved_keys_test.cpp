#include "progress/saved_keys.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <string>
#include <string_view>

#include "common/memory_store.hpp"

namespace skv {
namespace {

// The keys are the names under which saved progress already lives; they must not drift.
TEST(SavedKeys, FamiliesJoinPrefixNumberAndSuffix) {
    struct Case {
        std::string key, expected;
    };
    const Case cases[] = {
        {keys::player_unlocked(1), "Player_1Unlocked"},
        {keys::player_unlocked(5), "Player_5Unlocked"},
        {keys::level_unlocked(1), "level_1"},
        {keys::level_unlocked(2), "level_2"},
        {keys::level_unlocked(10), "level_10"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST(SavedKeys, FamilyKeysAreDistinctEntriesOfTheStore) {
    MemoryStore store;
    store.set_int(keys::player_unlocked(2), 1);
    store.set_int(keys::level_unlocked(2), 1);
    EXPECT_EQ(store.get_int("Player_2Unlocked", 0), 1);
    EXPECT_EQ(store.get_int("level_2", 0), 1);
    EXPECT_EQ(store.get_int("Level_2", 0), 0);
    EXPECT_EQ(store.get_int(keys::player_unlocked(3), 0), 0);
    EXPECT_EQ(store.values().size(), 2u);
}

// A fresh install: every key reads its own default, written out here independently of the
// key table (cash 0, health 6, music and sound on, no charges, no tutorial seen).
TEST(SavedKeys, EveryKeyReadsItsDefaultWhenNothingIsSaved) {
    struct Case {
        const char* key;
        int32_t expected;
    };
    const Case cases[] = {
        {"Score", 0},
        {"Health", 6},
        {"Player", 0},
        {"Player_1Unlocked", 0},
        {"Player_5Unlocked", 0},
        {"level_1", 0},
        {"level_2", 0},
        {"Music", 0},
        {"Sound", 0},
        {"boost_motion", 0},
        {"slow_motion", 0},
        {"Revive_chance", 0},
        {"daily_deals_chances", 0},
        {"no_more_boost", 0},
        {"no_more_slowmotion", 0},
        {"play_help_boost_motion", 0},
        {"play_help_slow_motion", 0},
        {"play_help", 0},
        {"privacyPolicyAccepted", 0},
        {"Daily_Deals_day", 0},
    };
    const MemoryStore empty;
    for (const Case& c : cases) {
        EXPECT_EQ(keys::read_int(empty, c.key), c.expected) << c.key;
        EXPECT_EQ(keys::int_default(c.key), c.expected) << c.key;
    }
    EXPECT_EQ(keys::read_daily_deals(empty), "null");
    EXPECT_EQ(keys::HealthDefault, 6);
    EXPECT_EQ(keys::Daily_DealsDefault, "null");
    // Every key of fixed name is in the table above.
    for (const keys::IntKey& k : keys::int_keys) {
        bool listed = false;
        for (const Case& c : cases) listed = listed || k.key == c.key;
        EXPECT_TRUE(listed) << k.key;
    }
}

// Each integer key of fixed name, named here through its constant, has one entry in the
// table, and a read on an empty store returns that entry's default.
TEST(SavedKeys, EveryFixedNameKeyHasExactlyOneTableEntry) {
    const std::string_view fixed[] = {
        keys::Score,
        keys::Health,
        keys::Player,
        keys::Music,
        keys::Sound,
        keys::boost_motion,
        keys::slow_motion,
        keys::Revive_chance,
        keys::daily_deals_chances,
        keys::Daily_Deals_day,
        keys::no_more_boost,
        keys::no_more_slowmotion,
        keys::play_help_boost_motion,
        keys::play_help_slow_motion,
        keys::play_help,
        keys::privacyPolicyAccepted,
    };
    for (std::string_view key : fixed) {
        int entries = 0;
        for (const keys::IntKey& k : keys::int_keys) entries += k.key == key ? 1 : 0;
        EXPECT_EQ(entries, 1) << key;
    }
    EXPECT_EQ(std::size(keys::int_keys), std::size(fixed)) << "an entry without its constant";
    const MemoryStore empty;
    for (const keys::IntKey& k : keys::int_keys) {
        EXPECT_EQ(keys::read_int(empty, k.key), k.fallback) << k.key;
        EXPECT_EQ(keys::int_default(k.key), k.fallback) << k.key;
    }
}

// The families read their own defaults, and a saved value under the family's key wins.
TEST(SavedKeys, FamilyReadersReadTheFamilyKeys) {
    struct Case {
        int32_t (*read)(const SavedStore&, int);
        std::string (*key)(int);
        int32_t fallback;
    };
    const Case cases[] = {
        {keys::read_player_unlocked, keys::player_unlocked, keys::player_unlockedDefault},
        {keys::read_level_unlocked, keys::level_unlocked, keys::level_unlockedDefault},
    };
    for (const Case& c : cases) {
        MemoryStore store;
        EXPECT_EQ(c.read(store, 3), c.fallback);
        store.set_int(c.key(3), 7);
        EXPECT_EQ(c.read(store, 3), 7);
        EXPECT_EQ(c.read(store, 4), c.fallback) << "another member keeps its default";
    }
    EXPECT_EQ(keys::player_unlockedDefault, 0);
    EXPECT_EQ(keys::level_unlockedDefault, 0);
}

TEST(SavedKeys, ASavedValueWinsOverTheDefault) {
    MemoryStore store;
    store.set_int(keys::Sound, 1);
    store.set_int(keys::Health, 0);
    store.set_string(keys::Daily_Deals, "5");
    EXPECT_EQ(keys::read_int(store, keys::Sound), 1);
    EXPECT_EQ(keys::read_int(store, keys::Health), 0);
    EXPECT_EQ(keys::read_daily_deals(store), "5");
}

// Counters saturate at the 32-bit limits instead of wrapping round to a negative count.
TEST(SavedKeys, CountersSaturateAtTheLimits) {
    struct Case {
        int32_t start, delta, expected;
    };
    const Case cases[] = {
        {INT32_MAX, 2, INT32_MAX},  {INT32_MAX - 1, 1, INT32_MAX},  {INT32_MAX, -1, INT32_MAX - 1},
        {INT32_MIN, -1, INT32_MIN}, {INT32_MIN + 1, -5, INT32_MIN}, {5, -3, 2},
        {INT32_MAX, INT32_MIN, -1}, {0, INT32_MAX, INT32_MAX},
    };
    for (const Case& c : cases) {
        MemoryStore store;
        store.set_int(keys::boost_motion, c.start);
        EXPECT_EQ(store.add_int(keys::boost_motion, c.delta), c.expected) << c.start << c.delta;
        EXPECT_EQ(store.get_int(keys::boost_motion, 0), c.expected);
    }
}

}  // namespace
}  // namespace skv
