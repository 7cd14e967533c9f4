/*
 * Turns its object's yaw towards 45 or 315 degrees when the mover's next waypoint is named r or l,
 * and back to 0 otherwise.
 */
#include "ride/move_camfollow_at_turn.hpp"

#include "common/world.hpp"
#include "ride/hoMove.hpp"

namespace skv {

void move_camfollow_at_turn::awake() {
    GameObject* h = homove_obj.get();
    hm = h ? h->get_component<hoMove>() : nullptr;
    rotate_angle_r = 45;
    rotate_angle_l = 315;
    timer = 3;
}

void move_camfollow_at_turn::update() {
    if (!hm) return;
    way_point = hm->get_way_point_for_cam();
    float target = 0;
    if (way_point) {
        const std::string& n = way_point->name();
        if (n == "r")
            target = float(rotate_angle_r);
        else if (n == "l")
            target = float(rotate_angle_l);
    }
    GameObject& self = game_object();
    Vec3 e = self.local_euler();
    // Each frame covers three times delta_time of the remaining angle: 6% at 0.02 s.
    e.y = lerp_angle(e.y, target, world().clock().delta_time() * float(timer));
    self.set_local_euler(e);
}

}  // namespace skv
