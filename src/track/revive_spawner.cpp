#include "track/revive_spawner.hpp"

#include "progress/operation_names.hpp"
#include "track/pickup_placement.hpp"

namespace skv {

OpTable revive_chance::ops() const {
    static constexpr OpEntry table[] = {op<&revive_chance::gen>(ops::gen)};
    return table;
}

void revive_chance::on_start() {
    timer = world().random().range_int(kFirst, kLast);
    invoke(ops::gen, float(timer));
}

void revive_chance::gen() {
    PickupPlacement::Request r{"revive_chance", "Revive", waypoint_parent.get(),      player.get(),
                               &prefeb,         1.0f,     PickupPlacement::Turn::none};
    PickupPlacement::Placed p;
    if (!PickupPlacement::place(*this, r, warned_, p)) return;
    obj = p.obj;
    pos = p.pos;
    z_pos = p.z_pos;
    spawned_ += 1;
}

}  // namespace skv
