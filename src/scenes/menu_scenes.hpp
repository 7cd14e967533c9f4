#pragma once
// The scenes around the races: the splash ("bef_menu"), the menu ("menu") and the garage
// ("garage"), each with a camera, a light and a canvas.

namespace skv {

class World;

class MenuScenes {
  public:
    // The menu scene's screens that its main menu opens, by object name.
    static constexpr const char* kBikeSelection = "bike_selection";
    static constexpr const char* kLevelSelection = "level_selection";
    static constexpr const char* kPrizeWheel = "prize_wheel";

    static void build_splash(World& world);
    // The main menu, the bike selection, the level selection and the prize wheel as panels.
    static void build_menu(World& world);
    // A bike on show and the ad test screen; "Back" and the back key lead to the menu.
    static void build_garage(World& world);
};

}  // namespace skv
