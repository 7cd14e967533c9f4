#pragma once
// A bike riding across the main menu: hidden at first, then a ride with fresh textures every
// 20 seconds while the main menu's background is active.

#include <array>
#include <string>
#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/mesh_data.hpp"

namespace skv {

class set_texture_of_bike_and_deactive_when_anim_complete : public Component {
  public:
    static constexpr float kRideSeconds = 20;

    bool player_is_heavy = false;  // uses bike textures 5 to 9, else 0 to 4
    Handle<GameObject> bike, biker;
    std::vector<TextureRef> bike_texture;   // 10
    std::vector<TextureRef> biker_texture;  // 10
    float invoke_time = 1;                  // seconds before the first ride
    std::array<std::string, 2> anim_names;  // the two ride clips
    Handle<GameObject> Start_bg;
    bool initialize = false;

    void reset();
    // Cancels the pending ride.
    void not_to_invoke();

    void update() override;
    OpTable ops() const override;
};

}  // namespace skv
