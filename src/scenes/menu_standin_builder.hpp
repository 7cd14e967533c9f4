#pragma once
// Stand-in screens for the menu scene's bike selection, level selection and prize wheel while
// their own builders have not made them, and the binding of those screens to the main menu.

namespace skv {

class World;
struct MenuMain;

class MenuStandinBuilder {
  public:
    // Makes a plain panel for each of the three screens that the scene lacks: a title, a
    // way back to the main menu and, for the bike selection, a way to the first race.
    static void build_missing(World& world);
    // Points the main menu and the menu_initializer at the screens, found by name.
    static void bind(World& world, const MenuMain& main);
};

}  // namespace skv
