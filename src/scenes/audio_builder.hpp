#pragma once
// Builds the race scene's sound: `sounds` on the object tagged "Sound", and the race music.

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
// The race music, a root object of the scene that plays through the intro and the race.
void build_race_music(World& world);

}  // namespace skv
