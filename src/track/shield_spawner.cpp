#include "track/shield_spawner.hpp"

#include "progress/operation_names.hpp"
#include "track/pickup_placement.hpp"

namespace skv {

OpTable shield_gen::ops() const {
    static constexpr OpEntry table[] = {op<&shield_gen::gen_shield>(ops::gen_shield)};
    return table;
}

void shield_gen::on_start() {
    schedule();
}

void shield_gen::schedule() {
    timer = world().random().range_int(min_time, max_time - 1);
    invoke(ops::gen_shield, float(timer));
}

void shield_gen::gen_shield() {
    PickupPlacement::Request r{"shield_gen",   "Shield", waypoint_parent.get(),      player.get(),
                               &Health_prefeb, 2.0f,     PickupPlacement::Turn::none};
    PickupPlacement::Placed p;
    if (!PickupPlacement::place(*this, r, warned_, p)) return;
    obj = p.obj;
    pos = p.pos;
    z_pos = p.z_pos;
    spawned_ += 1;
    schedule();
}

}  // namespace skv
