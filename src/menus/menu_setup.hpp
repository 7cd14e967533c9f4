#pragma once
// Opens the menu scene: time and listener back to normal, the main menu on the first visit of
// a run and the bike selection on every later one, the menu music when it is on.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "race_flow/menu_opener.hpp"

namespace skv {

class World;

class menu_initializer : public MenuOpener {
  public:
    // The values shared across the menu scene's loads of one run.
    struct Statics {
        bool ist_time = true;  // false once a level was started from the level selection
        Handle<menu_initializer> _instance;
    };
    static bool& ist_time(World& world);
    static menu_initializer* _instance(World& world);

    Handle<GameObject> model_selection_bg;  // the bike selection screen's root

    void awake() override;
    void on_start() override;
};

}  // namespace skv
