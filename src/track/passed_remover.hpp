#pragma once
// Removes its object once the player has come close to it and left it behind.

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class crossed_by_player : public Component {
  public:
    static constexpr float kReach = 30;  // units

    Handle<GameObject> player;  // tagged "Player", found when first enabled

    void on_start() override;
    void update() override;

  private:
    bool flag = false;  // the player has been within reach
};

}  // namespace skv
