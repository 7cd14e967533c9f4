/*
 * Turns the icon around z while the saved spin count is not 0. The count is read once per
 * enabling, because on_disable clears initializer, so later changes wait until then.
 */
#include "menus/wheel_icon.hpp"

#include "common/world.hpp"
#include "progress/saved_keys.hpp"

namespace skv {

void is_daily_deal_present::on_disable() {
    initializer = false;
}

void is_daily_deal_present::update() {
    if (!initializer) {
        initializer = true;
        can_rotate = keys::read_int(world().store(), keys::daily_deals_chances) != 0;
    }
    if (!can_rotate) return;
    if (GameObject* w = wheel.get()) {
        Vec3 e = w->local_euler();
        e.z -= kDegreesPerSecond * world().clock().delta_time();
        w->set_local_euler(e);
    }
}

}  // namespace skv
