#pragma once
// Every key of the saved store, in one place, with the default each read passes.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/saved_store.hpp"

namespace skv::keys {

inline constexpr std::string_view Score = "Score";
inline constexpr std::string_view Health = "Health";  // read with default 6
inline constexpr int HealthDefault = 6;
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view Music = "Music";  // 1 = music off
inline constexpr std::string_view Sound = "Sound";  // 1 = sound effects off
inline constexpr std::string_view boost_motion = "boost_motion";
inline constexpr std::string_view slow_motion = "slow_motion";
inline constexpr std::string_view Revive_chance = "Revive_chance";
inline constexpr std::string_view daily_deals_chances = "daily_deals_chances";
inline constexpr std::string_view Daily_Deals = "Daily_Deals";  // string, default "null"
inline constexpr std::string_view Daily_DealsDefault = "null";
// Days since 1970-01-01 of the latest daily check, so that a clock set back refills nothing.
inline constexpr std::string_view Daily_Deals_day = "Daily_Deals_day";
inline constexpr std::string_view no_more_boost = "no_more_boost";
inline constexpr std::string_view no_more_slowmotion = "no_more_slowmotion";
inline constexpr std::string_view play_help_boost_motion = "play_help_boost_motion";
inline constexpr std::string_view play_help_slow_motion = "play_help_slow_motion";
inline constexpr std::string_view play_help = "play_help";
inline constexpr std::string_view privacyPolicyAccepted = "privacyPolicyAccepted";

// The key families, each with the default of its every read.
// "Player_" + n + "Unlocked": bike n is owned.
inline std::string player_unlocked(int n) {
    return "Player_" + std::to_string(n) + "Unlocked";
}
// "level_" + n: level n is unlocked.
inline std::string level_unlocked(int n) {
    return "level_" + std::to_string(n);
}
inline constexpr int32_t player_unlockedDefault = 0;
inline constexpr int32_t level_unlockedDefault = 0;

// The integer keys of fixed name, the default of their every read, and whether the game
// keeps a count in them (adds to it and takes from it: cash, charges, spins), so that two games
// saving at once add up their changes.
struct IntKey {
    std::string_view key;
    int32_t fallback;
    bool counter;
};
inline constexpr IntKey int_keys[] = {
    {Score, 0, true},
    {Health, HealthDefault, false},
    {Player, 0, false},
    {Music, 0, false},
    {Sound, 0, false},
    {boost_motion, 0, true},
    {slow_motion, 0, true},
    {Revive_chance, 0, true},
    {daily_deals_chances, 0, true},
    {Daily_Deals_day, 0, false},
    {no_more_boost, 0, false},
    {no_more_slowmotion, 0, false},
    {play_help_boost_motion, 0, false},
    {play_help_slow_motion, 0, false},
    {play_help, 0, false},
    {privacyPolicyAccepted, 0, false},
};

// The default of a read of an integer key: 6 for "Health", else 0 (the key families too).
constexpr int32_t int_default(std::string_view key) {
    for (const IntKey& k : int_keys)
        if (k.key == key) return k.fallback;
    return 0;
}

// Reads an integer key with its default.
inline int32_t read_int(const SavedStore& store, std::string_view key) {
    return store.get_int(key, int_default(key));
}
// Reads "Player_" + n + "Unlocked" with its default.
inline int32_t read_player_unlocked(const SavedStore& store, int n) {
    return store.get_int(player_unlocked(n), player_unlockedDefault);
}
// Reads "level_" + n with its default.
inline int32_t read_level_unlocked(const SavedStore& store, int n) {
    return store.get_int(level_unlocked(n), level_unlockedDefault);
}
// Reads "Daily_Deals" with its default.
inline std::string read_daily_deals(const SavedStore& store) {
    return store.get_string(Daily_Deals, Daily_DealsDefault);
}

}  // namespace skv::keys
