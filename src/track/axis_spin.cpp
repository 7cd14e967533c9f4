/*
 * Multiplies a fixed turn onto the object's local rotation on each update, without scaling by
 * frame time.
 */
#include "track/axis_spin.hpp"

#include "common/game_object.hpp"

namespace skv {

void csRotate::update() {
    GameObject& o = game_object();
    o.set_local_rotation(o.local_rotation() *
                         Quat::euler({XRotateSpeed, YRotateSpeed, ZRotateSpeed}));
}

}  // namespace skv
