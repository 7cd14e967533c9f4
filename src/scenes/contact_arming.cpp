/*
 * Waits kDelay after the start, then asks its object for the health bar and makes the box a
 * trigger.
 */
#include "scenes/contact_arming.hpp"

#include "common/box_collider.hpp"
#include "common/game_object.hpp"

namespace skv {

OpTable contact_arming::ops() const {
    static constexpr OpEntry table[] = {op<&contact_arming::can_collide>("can_collide")};
    return table;
}

void contact_arming::on_start() {
    // The text must match the entry's name in ops().
    invoke("can_collide", kDelay);
}

void contact_arming::can_collide() {
    game_object().send_message("get_health_bar");
    if (auto* box = get_component<BoxCollider>()) box->is_trigger = true;
}

}  // namespace skv
