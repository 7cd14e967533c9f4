/*
 * Turns the camera-follow object about its local y axis according to the name of the waypoint that
 * the mover reports, and eases it back to 0 for other names or no waypoint.
 */
#include "ride/turn_camera.hpp"

#include "common/world.hpp"
#include "ride/path_mover.hpp"

namespace skv {

void move_camfollow_at_turn::awake() {
    GameObject* h = homove_obj.get();
    hm = h ? h->get_component<hoMove>() : nullptr;
    // These three assignments replace values set on the fields before awake.
    rotate_angle_r = 45;
    rotate_angle_l = 315;
    timer = 3;
}

void move_camfollow_at_turn::update() {
    hoMove* m = hm.get();
    if (!m) {
        if (!warned_)
            world().log().warning(game_object().name() + ": the camera swing has no mover");
        warned_ = true;
        // Without this, approached_way_point() could go on returning the waypoint of a lost mover.
        way_point.reset();
        return;
    }
    way_point = m->get_way_point_for_cam();
    float target = 0;
    if (const GameObject* wp = way_point.get()) {
        const std::string& n = wp->name();
        if (n == "r")
            target = float(rotate_angle_r);
        else if (n == "l")
            target = float(rotate_angle_l);
    }
    GameObject& self = game_object();
    Vec3 e = self.local_euler();
    e.y = lerp_angle(e.y, target, world().clock().delta_time() * float(timer));
    self.set_local_euler(e);
}

}  // namespace skv
