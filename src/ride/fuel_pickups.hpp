#pragma once
// Shows one of a track section's two fuel pickups when the section is rearranged.

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class fuel_generation : public Component {
  public:
    Handle<GameObject> fuel_1, fuel_2;

    void generate();

    OpTable ops() const override;
};

}  // namespace skv
