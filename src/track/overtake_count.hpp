#pragma once
// The count of vehicles the player overtook in this race, shared by a whole run.

namespace skv {

// Read by the race controller, raised by the overtake counter; one copy per world
// (world.statics<overtake_count>()).
struct overtake_count {
    int vehicle_crossed = 0;
};

}  // namespace skv
