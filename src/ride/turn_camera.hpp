#pragma once
// Swings the camera-follow object ahead of turns.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "ride/step_order.hpp"

namespace skv {

class hoMove;

class move_camfollow_at_turn : public Component {
  public:
    Handle<GameObject> homove_obj;  // carries the path mover
    int rotate_angle_r = 45;
    int rotate_angle_l = 315;
    int timer = 3;

    const GameObject* approached_way_point() const { return way_point.get(); }

    void awake() override;
    void update() override;
    int update_order() const override { return step_order::camera; }

  private:
    Handle<hoMove> hm;
    Handle<GameObject> way_point;
    bool warned_ = false;
};

}  // namespace skv
