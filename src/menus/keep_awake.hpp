#pragma once
// Keeps the screen from dimming or locking while the game runs.

#include "common/component.hpp"

namespace skv {

class Prevent_sleep : public Component {
  public:
    void update() override;
};

}  // namespace skv
