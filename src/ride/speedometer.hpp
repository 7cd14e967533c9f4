#pragma once
// The speedometer: shows the path mover's speed on a label.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "ride/step_order.hpp"

namespace skv {

class UiText;
class hoMove;

class speed_text : public Component {
  public:
    Handle<UiText> speed_textfield;

    int shown_speed() const { return speed; }

    void awake() override;
    void update() override;
    int update_order() const override { return step_order::readout; }

  private:
    int speed = 0;
    bool written_ = false;
    Handle<hoMove> hm;
    bool warned_ = false;
};

}  // namespace skv
