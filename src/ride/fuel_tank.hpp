#pragma once
// The fuel tank: empties with game time; when it runs dry the bike coasts to a halt.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "ride/step_order.hpp"

namespace skv {

class UiImage;
class player_speed_and_bend;

class fueling : public Component {
  public:
    Handle<UiImage> fuel_image;       // the gauge; its fill amount is the fuel level
    float fuel_amount = 1;            // 1 = full
    float fuel_consuption = 0.0135f;  // per second of game time

    void on_start() override;
    void update() override;
    int update_order() const override { return step_order::fuel; }

  private:
    player_speed_and_bend* rider();

    Handle<player_speed_and_bend> rider_;  // on the bike tagged "Player"
};

}  // namespace skv
