#pragma once
// The fixed features of the track: the ambulance hurdle, its cones and the finish-line arch
// shown after a delay. Each model faces +z and stands on the ground.

#include "common/world.hpp"

namespace skv {

class HurdleModels {
  public:
    // An ambulance across one lane; its trigger child "ambulance_trigger" is tagged
    // "Static_hurdle".
    static GameObject& ambulance(World& w, GameObject* parent);
    // A row of striped cones leading into a blocked lane.
    static GameObject& cones(World& w, GameObject* parent);
    // The delayed track feature: an arch of flags over the road.
    static GameObject& track_over(World& w, GameObject* parent);
    // A spinning revive token shown under the arch one time in three.
    static GameObject& revive_token(World& w, GameObject* parent);
};

}  // namespace skv
