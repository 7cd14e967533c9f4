/*
 * Compares the strings built for saved progress with literal text, first directly and then through
 * a MemoryStore, so that a change in spelling fails here before it can lose a player's entries.
 */
#include "menus/saved_keys.hpp"

#include <gtest/gtest.h>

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
    // Lookup is case sensitive: the capital L misses the entry written as level_2, so the fallback
    // 0 comes back.
    EXPECT_EQ(store.get_int("Level_2", 0), 0);
    EXPECT_EQ(store.get_int(keys::player_unlocked(3), 0), 0);
    EXPECT_EQ(store.values().size(), 2u);
}

TEST(SavedKeys, DefaultsOfTheSpecialReads) {
    MemoryStore store;
    // The store is empty here, so both reads return the default passed in.
    EXPECT_EQ(store.get_int(keys::Health, keys::HealthDefault), 6);
    EXPECT_EQ(store.get_string(keys::Daily_Deals, keys::Daily_DealsDefault), "null");
}

}  // namespace
}  // namespace skv
