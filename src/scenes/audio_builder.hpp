#pragma once
// Builds the race scene's sound: the object tagged "Sound" with `sounds`, its four sources
// and clip tables, and the looping race music.

#include <span>
#include <string_view>

namespace skv {

class World;
struct RaceRig;

// The clips of the three tables of `sounds`, by index.
std::span<const std::string_view> race_action_clips();
std::span<const std::string_view> race_game_play_clips();
std::span<const std::string_view> race_pickup_clips();

// Adds the sound to the object tagged "Sound" (made when the scene has none); the engine
// follows rig.carrier's path mover.
void build_audio(World& world, RaceRig& rig);

}  // namespace skv
