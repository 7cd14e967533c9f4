/*
 * Runs as a self-renewing timer: gen_shield() places a shield and schedules the next, and the
 * chain stops when a placement fails.
 */
#include "track/shield_spawner.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable shield_gen::ops() const {
    static constexpr OpEntry table[] = {op<&shield_gen::gen_shield>(ops::gen_shield)};
    return table;
}

void shield_gen::on_start() {
    schedule();
}

void shield_gen::schedule() {
    // With the defaults this draws 25 to 39 seconds, both ends included.
    timed_spawner::schedule(min_time, max_time - 1, ops::gen_shield);
}

void shield_gen::gen_shield() {
    if (!place_counted("shield_gen", "Shield", Health_prefeb, 2.0f, PickupPlacement::Turn::none))
        return;
    schedule();
}

}  // namespace skv
