#pragma once
// A traffic vehicle trailing its carrier; after an overtake it jumps ahead with it.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "ride/step_order.hpp"

namespace skv {

class iMove;
class traffic_gap;

class follow_imove_obj : public Component {
  public:
    Handle<GameObject> imove_to_follow;      // the carrier
    Handle<GameObject> current_pos_gameobj;  // the reference mover (an iMove, or the player's
                                             // hoMove on a path of the same waypoints)
    int track_num = 1;
    int waypoints_length = 0;
    Handle<traffic_gap> lane_gap;  // keeps the lane's vehicles apart; a jump lands clear of them

    // The player has passed this vehicle: it jumps ahead 2 seconds later.
    void set_imove_obj_forwrd();
    void invoked_set();

    void on_start() override;
    void update() override;
    int update_order() const override { return step_order::follow; }
    OpTable ops() const override;

  private:
    Handle<iMove> im;
};

}  // namespace skv
