#pragma once
// The indexes of the race's sound clips in the three lists of `sounds`, by what they say.

namespace skv::race_clip {

// Player actions: play_player_action_sound.
namespace action {
inline constexpr int hit = 0;
inline constexpr int crash = 1;
inline constexpr int boost = 2;
inline constexpr int slow_motion = 3;
}  // namespace action

// Game-play commentary: play_game_play_commentry.
namespace commentary {
inline constexpr int welcome = 0;
inline constexpr int start = 1;
inline constexpr int another_lap = 2;
inline constexpr int last_lap = 3;
inline constexpr int finish = 4;
inline constexpr int boost = 5;
}  // namespace commentary

// Pickup commentary: play_something_got_commentry.
namespace pickup {
inline constexpr int checkpoint = 0;
inline constexpr int star = 1;
inline constexpr int health = 2;
inline constexpr int shield = 3;
inline constexpr int fuel = 4;
inline constexpr int revive_token = 5;
inline constexpr int charge = 6;
inline constexpr int no_boost = 7;
inline constexpr int no_slow_motion = 8;
inline constexpr int stunt = 9;
}  // namespace pickup

}  // namespace skv::race_clip
