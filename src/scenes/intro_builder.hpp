#pragma once
// Builds a race scene's intro group and game-play group, its countdown and heads-up effects.

#include <cstddef>

namespace skv {

class World;
struct RaceRig;
struct LevelSettings;

// Creates the intro switch (handle_intro_and_play) before the rest of the race, so that it
// sorts out the two groups before any game-play component starts.
void build_intro_switch(World& world);

// The intro over the level's track, and the game-play group made of every scene root
// created from `first_game_play_object` (an index of world.objects()) on, except those that
// survive scene loads. Built after the other builders.
void build_intro(World& world, RaceRig& rig, const LevelSettings& level,
                 size_t first_game_play_object);

}  // namespace skv
