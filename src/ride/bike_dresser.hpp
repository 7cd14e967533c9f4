#pragma once
// Dresses the bike in the chosen bike's textures, sets its fuel use and forwards the lane
// buttons to the bike's lane control.

#include <array>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/mesh_data.hpp"

namespace skv {

class Handle_child_Behavior : public Component {
  public:
    // Settings.
    Handle<GameObject> heavy;  // the bike object, carrying swipe
    std::array<TextureRef, 5> bike_texture;
    std::array<TextureRef, 5> biker_texture;
    bool at_intro = false;  // leave the fuel consumption alone

    // State.
    bool player_is_heavy = false;

    void swap_left();
    void swap_right();

    // The chosen bike's index into the texture lists for a saved bike number.
    static int texture_index(int bike);

    void awake() override;
    OpTable ops() const override;
};

}  // namespace skv
