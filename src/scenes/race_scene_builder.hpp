#pragma once
// Builds a race scene ("Level_N") from its level settings: the track and its scenery, the
// light, the player's rig on the waypoint path, the lap line and the HUD.

#include <memory>

#include "formats/level_settings.hpp"
#include "ride/lane_spacing.hpp"
#include "scenes/race_rig.hpp"

namespace skv {

class World;

class RaceSceneBuilder {
  public:
    // Lane offsets across the road, and the road's width.
    static constexpr float kLaneOffset = kLaneSpacing;
    static constexpr float kRoadWidth = 44;

    // Builds the scene into the world and records it as the world's active race.
    static RaceRig build(World& world, std::shared_ptr<const LevelSettings> level);
};

}  // namespace skv
