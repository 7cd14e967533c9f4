#pragma once
// Every key of the saved store, in one place.

#include <string>
#include <string_view>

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
inline constexpr std::string_view no_more_boost = "no_more_boost";
inline constexpr std::string_view no_more_slowmotion = "no_more_slowmotion";
inline constexpr std::string_view play_help_boost_motion = "play_help_boost_motion";
inline constexpr std::string_view play_help_slow_motion = "play_help_slow_motion";
inline constexpr std::string_view play_help = "play_help";
inline constexpr std::string_view privacyPolicyAccepted = "privacyPolicyAccepted";

// "Player_" + n + "Unlocked": bike n is owned.
inline std::string player_unlocked(int n) {
    return "Player_" + std::to_string(n) + "Unlocked";
}
// "level_" + n: level n is unlocked.
inline std::string level_unlocked(int n) {
    return "level_" + std::to_string(n);
}

}  // namespace skv::keys
