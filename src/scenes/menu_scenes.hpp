#pragma once
// The scenes around the races: the splash ("bef_menu"), the menu ("menu") and the garage
// ("garage"), each with a camera, a light and a canvas.

namespace skv {

class World;

class MenuScenes {
  public:
    // Seconds the splash shows before the menu.
    static constexpr float kSplashSeconds = 2.5f;

    static void build_splash(World& world);
    // "Play" opens the bike selection (then the level selection and the race), "Prize wheel"
    // the daily wheel, "Garage" the garage; the back key quits from the main menu.
    static void build_menu(World& world);
    // A bike on show; "Back" and the back key lead to the menu.
    static void build_garage(World& world);
};

}  // namespace skv
