/*
 * Keeps itself going: each gen_prefeb() places one copy and schedules the next, so a failed
 * placement ends the chain.
 */
#include "track/pickup_spawner.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable prefeb_generator::ops() const {
    static constexpr OpEntry table[] = {op<&prefeb_generator::gen_prefeb>(ops::gen_prefeb)};
    return table;
}

void prefeb_generator::on_start() {
    schedule();
}

void prefeb_generator::schedule() {
    // Both ends are included, so the defaults draw 30 to 49 seconds. The base must be named, as
    // this class's schedule() hides it.
    timed_spawner::schedule(min_time, max_time - 1, ops::gen_prefeb);
}

void prefeb_generator::gen_prefeb() {
    if (!place_counted("prefeb_generator", what, prefeb_to_generate, y_pos_to_add,
                       PickupPlacement::Turn::waypoint))
        return;
    schedule();
}

}  // namespace skv
