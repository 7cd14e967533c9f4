#pragma once
// Shows the health bar variant that fits the chosen bike's full health (6, 8 or 10).

#include <array>

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class activate_health_pallet : public Component {
  public:
    std::array<Handle<GameObject>, 3> pallet;  // the variants for full health 6, 8 and 10

    void on_start() override;
};

}  // namespace skv
