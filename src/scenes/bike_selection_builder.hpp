#pragma once
// Builds the menu scene's bike selection screen: its layout, the five display bikes on a
// stage in front of the camera, their stats cards and the `model_selection` that runs it.

namespace skv {

class GameObject;
class World;

// The handling of a bike as the race reads it, for the stats cards.
struct BikeHandling {
    int lane_step;    // swipe step: lane-change speed
    float fuel_use;   // fuel per second (bike 1 uses the level's own rate)
    int full_health;  // "Health" stored when it is chosen
};
BikeHandling bike_handling(int index);

// Builds the screen (inactive) at the scene's root and returns its root object,
// "bike_selection". `main_menu` is the main menu's root, shown by the back button; the
// level selection is linked by its name, whichever of the two is built first.
GameObject& build_bike_selection(World& world, GameObject* main_menu);

}  // namespace skv
