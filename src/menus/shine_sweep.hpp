#pragma once
// A shine that sweeps across its panel from left to right and starts over.

#include "common/component.hpp"

namespace skv {

class shine_movement : public Component {
  public:
    static constexpr float kEnd = 750, kRestart = -75;

    int move_step = 400;  // reference pixels per second

    void update() override;
};

}  // namespace skv
