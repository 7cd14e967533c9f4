/*
 * Schedules a single gen() call at start; gen() does not schedule another, so a failed placement
 * is not retried.
 */
#include "track/revive_spawner.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable revive_chance::ops() const {
    static constexpr OpEntry table[] = {op<&revive_chance::gen>(ops::gen)};
    return table;
}

void revive_chance::on_start() {
    schedule(kFirst, kLast, ops::gen);
}

void revive_chance::gen() {
    place_counted("revive_chance", "Revive", prefeb, 1.0f, PickupPlacement::Turn::none);
}

}  // namespace skv
