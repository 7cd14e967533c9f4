/*
 * Closes part of the gap to the carrier in each update, so the object lags behind it and catches
 * up smoothly.
 */
#include "ride/trailing_follower.hpp"

#include "common/world.hpp"

namespace skv {

void follow_homove_obj::update() {
    GameObject* target = player_homove_parent.get();
    if (!target) return;
    GameObject& self = game_object();
    float dt = world().clock().delta_time();
    Vec3 e = self.euler();
    Vec3 te = target->euler();
    e.x = lerp_angle(e.x, te.x, 3 * dt);
    e.y = lerp_angle(e.y, te.y, 2 * dt);  // yaw follows more slowly
    e.z = lerp_angle(e.z, te.z, 3 * dt);
    self.set_euler(e);
    Vec3 p = self.position();
    Vec3 tp = target->position();
    // With a frame of 0.02 s, k is 0.1: a tenth of the remaining distance.
    float k = 5 * dt;
    self.set_position({lerp(p.x, tp.x, k), lerp(p.y, tp.y, k), lerp(p.z, tp.z, k)});
}

}  // namespace skv
