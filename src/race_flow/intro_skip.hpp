#pragma once
// Ends the intro early on a tap, a click, Enter or the gamepad's A.

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class intro_skip : public Component {
  public:
    Handle<GameObject> intro_gameplay_switcher_obj;  // carries handle_intro_and_play

    void update() override;
};

}  // namespace skv
