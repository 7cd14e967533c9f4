/*
 * Scales the turn by the clock's delta time, so the speed does not depend on the frame rate.
 */
#include "track/cash_spin.hpp"

#include "common/world.hpp"

namespace skv {

void cash_rotate::update() {
    GameObject& o = game_object();
    float step = kSpeed * world().clock().delta_time();
    o.set_local_rotation(o.local_rotation() * Quat::axis_angle({1, 0, 0}, step));
}

}  // namespace skv
