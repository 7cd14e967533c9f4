#pragma once
// The single stunt ramp of a race: placed at a random place and lane, and moved to a new one
// after every jump (object "stunt_generator").

#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/world.hpp"

namespace skv {

class stunt_prefeb_generator : public Component {
  public:
    static constexpr float kLaneOffsets[3] = {-14.5f, 0.0f, 14.5f};

    // Settings.
    std::vector<Handle<GameObject>> target_generation_points;  // candidate places
    Prefab prefeb_to_generate;                                 // the ramp
    float y_pos_to_add = 0;

    void reset_position();

    GameObject* ramp() const { return obj_generated.get(); }

    void on_start() override;
    OpTable ops() const override;

  private:
    // Draws a place and a lane; false when there is no place.
    bool draw(Vec3& at, Quat& turn);

    int temp = 0;
    float z_pos = 0;
    Handle<GameObject> obj_generated;
    Handle<GameObject> position_to_set;
};

}  // namespace skv
