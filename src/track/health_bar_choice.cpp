/*
 * Reads the saved health once at start and activates the matching bar, or logs an error if that
 * slot is empty.
 */
#include "track/health_bar_choice.hpp"

#include "common/world.hpp"
#include "progress/saved_keys.hpp"

namespace skv {

void activate_health_pallet::on_start() {
    int32_t saved = keys::read_int(world().store(), keys::Health);
    // 10 picks index 2, 8 picks 1 and any other value picks 0, so pallet must stay in the order 6,
    // 8, 10.
    size_t pick = saved == 10 ? 2 : saved == 8 ? 1 : 0;
    if (GameObject* bar = pallet[pick].get())
        bar->set_active(true);
    else
        world().log().error("activate_health_pallet: no health bar for full health " +
                            std::to_string(pick == 2   ? 10
                                           : pick == 1 ? 8
                                                       : 6) +
                            "; the race runs without one");
}

}  // namespace skv
