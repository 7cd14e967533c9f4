#pragma once
// Builds what makes a race scene look like its level: the sky and the fog of its setting, the
// bike's blob shadow, and the crash and finish effects.

namespace skv {

class World;
struct RaceRig;
struct LevelSettings;

// After build_course and build_ride: needs the rig's camera, bike and lap line.
void build_look(World& world, RaceRig& rig, const LevelSettings& level);

}  // namespace skv
