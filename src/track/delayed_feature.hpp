#pragma once
// Shows a track feature after a delay, one time in three together with a revive object.

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class activate_trackover_obj : public Component {
  public:
    int timer = 60;  // seconds
    Handle<GameObject> track_over;
    Handle<GameObject> revive_obj;

    void active_track_over();

    void on_start() override;
    OpTable ops() const override;
};

}  // namespace skv
