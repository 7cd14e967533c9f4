#pragma once
// Builds the splash scene "bef_menu": a bike on show, the title, the typed message, the four
// splash sounds on their timetable and the way on to the menu.

namespace skv {

class World;

class SplashBuilder {
  public:
    // Seconds the splash shows before the menu.
    static constexpr float kSeconds = 4.5f;
    // When the title, the maker's logo, the typing and the shine line sound.
    static constexpr float kTitleAt = 0.2f, kLogoAt = 1.4f, kTypingAt = 2.2f, kShineAt = 3.5f;
    static constexpr const char* kMessage = "Swipe to change lanes. Ride fast, ride far.";

    static void build(World& world);
};

}  // namespace skv
