/*
 * Zeroes the world rotation on each update; `minus_from` keeps its last value when `parnet` is
 * gone.
 */
#include "track/rotation_lock.hpp"

namespace skv {

void child_rotation::update() {
    if (const GameObject* p = parnet.get()) minus_from = p->euler().z;
    val = 0;
    game_object().set_euler({0, 0, 0});
}

}  // namespace skv
