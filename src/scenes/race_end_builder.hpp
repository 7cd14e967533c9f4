#pragma once
// Wires the start and the end of a race: the camera's start and lap-line moves with the
// help and start panels, the rider's waving and finish clips with the objectives check, and
// the overtake points label.

namespace skv {

class World;
struct RaceRig;

// Builds after the contacts (the start arms them) and the pickups (the check reads them).
void build_race_end(World& world, RaceRig& rig);

}  // namespace skv
