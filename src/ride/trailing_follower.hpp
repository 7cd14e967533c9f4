#pragma once
// A trailing follower: eases its object's world position and rotation toward the carrier.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "ride/step_order.hpp"

namespace skv {

class follow_homove_obj : public Component {
  public:
    Handle<GameObject> player_homove_parent;  // the carrier to trail

    void update() override;
    int update_order() const override { return step_order::follow; }
};

}  // namespace skv
