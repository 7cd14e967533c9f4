#pragma once
// The menu scene's opener as the ad policy sees it: there while the menu scene is loaded,
// with the main menu's root. The opener (in the menus room) derives from it, so the race
// flow never names it.

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class World;

class MenuOpener : public Component {
  public:
    struct Statics {
        Handle<MenuOpener> current;
    };
    // The opener of the loaded menu scene; null outside the menu.
    static MenuOpener* current(World& world);

    Handle<GameObject> start_bg;  // the main menu's root

  protected:
    // Called from the opener's awake().
    void register_opener();
};

}  // namespace skv
