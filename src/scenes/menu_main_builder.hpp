#pragma once
// Builds the main menu of the menu scene: its screen (content/ui/menu_main.toml) bound to
// menu_start, the riding menu bikes, the menu music, the links and the menu_initializer.

namespace skv {

class World;
class menu_initializer;
class menu_start;

struct MenuMain {
    menu_start* start = nullptr;              // on the main menu's root "Start_bg"
    menu_initializer* initializer = nullptr;  // its screens are bound by the menu scene
};

class MenuMainBuilder {
  public:
    // Seconds before the first ride of each menu bike.
    static constexpr float kFirstRides[2] = {1.0f, 8.0f};
    // Seconds one ride across the background takes.
    static constexpr float kRideSeconds = 7.0f;

    static MenuMain build(World& world);
};

}  // namespace skv
