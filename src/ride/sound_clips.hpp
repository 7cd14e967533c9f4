#pragma once
// The indexes of the race's sound clips in the three lists of `sounds`, by what they say.

namespace skv::race_clip {

// Player actions: play_player_action_sound.
namespace action {
inline constexpr int hit = 0, crash = 1, boost = 2, slow_motion = 3;
}

// Game-play commentary: play_game_play_commentry.
namespace commentary {
inline constexpr int welcome = 0, start = 1, another_lap = 2, last_lap = 3, finish = 4, boost = 5;
}

// Pickup commentary: play_something_got_commentry.
namespace pickup {
inline constexpr int checkpoint = 0, star = 1, health = 2, shield = 3, fuel = 4;
inline constexpr int revive_token = 5, charge = 6, no_boost = 7, no_slow_motion = 8, stunt = 9;
}  // namespace pickup

}  // namespace skv::race_clip
