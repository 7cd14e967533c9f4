/*
 * Asks the device on every update to keep the screen on.
 */
#include "menus/keep_awake.hpp"

#include "common/world.hpp"

namespace skv {

void Prevent_sleep::update() {
    world().device().keep_screen_on(true);
}

}  // namespace skv
