/*
 * Moves the shine by frame time: 825 units from restart to end at 400 per second take about two
 * seconds.
 */
#include "menus/shine_sweep.hpp"

#include "common/ui_rect.hpp"
#include "common/world.hpp"

namespace skv {

void shine_movement::update() {
    UiRect* r = get_component<UiRect>();
    if (!r) return;
    if (r->anchored_position.x < kEnd)
        r->anchored_position.x += float(move_step) * world().clock().delta_time();
    else
        r->anchored_position.x = kRestart;
}

}  // namespace skv
