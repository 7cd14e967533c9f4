#pragma once
// The splash scene's way on: loads the menu scene a set time after it starts.

#include "common/component.hpp"

namespace skv {

class load_menu : public Component {
  public:
    float timer = 2.5f;  // seconds of game time before "menu" is loaded

    void load_menu_function();
    // Loads the splash scene again (a button operation).
    void load_again();

    void on_start() override;
    OpTable ops() const override;
};

}  // namespace skv
