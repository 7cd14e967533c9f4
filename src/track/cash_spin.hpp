#pragma once
// Spins its object about its own x axis at 50 degrees per second of game time.

#include "common/component.hpp"

namespace skv {

class cash_rotate : public Component {
  public:
    static constexpr float kSpeed = 50;  // degrees per second

    void update() override;
};

}  // namespace skv
