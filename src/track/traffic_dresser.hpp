#pragma once
// Dresses a traffic vehicle: shows its body at its lane offset with random bike and rider skins.

#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/mesh_renderer.hpp"

namespace skv {

class Select_bike : public Component {
  public:
    Handle<GameObject> heavy;       // the vehicle body
    std::vector<TextureRef> bike;   // bike skins; indices 5 to 9 are drawn
    std::vector<TextureRef> biker;  // rider skins; indices 0 to 9 are drawn
    int track_num = 0;              // the lane, from the lane group's name
    Material bike_mat, biker_mat;   // given to the bike and rider meshes

    // The dressing steps; run when first enabled and after a jump ahead.
    void dress();
    // A survived crash: the vehicle is dressed and shown again 5 seconds later.
    void invoked_func();

    void on_start() override;
    OpTable ops() const override;
    // The skins drawn by the last dressing (for tests and tools).
    int last_bike_skin() const { return last_bike_; }
    int last_biker_skin() const { return last_biker_; }

  private:
    int last_bike_ = -1, last_biker_ = -1;
};

}  // namespace skv
