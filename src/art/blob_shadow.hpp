#pragma once
// A blob shadow: a flattened dark transparent disc on the ground under a bike or a vehicle.

namespace skv {

class World;
class GameObject;

// Adds the disc as a child named "shadow" of `parent` (which should not lean or pitch, so the
// disc stays flat on the road); `radius` across, `length` along (0: a round disc).
GameObject& add_blob_shadow(World& world, GameObject& parent, float radius, float length = 0);

}  // namespace skv
