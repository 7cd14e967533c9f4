#include "track/pickup_spawner.hpp"

#include "progress/operation_names.hpp"
#include "track/pickup_placement.hpp"

namespace skv {

OpTable prefeb_generator::ops() const {
    static constexpr OpEntry table[] = {op<&prefeb_generator::gen_prefeb>(ops::gen_prefeb)};
    return table;
}

void prefeb_generator::on_start() {
    schedule();
}

void prefeb_generator::schedule() {
    timer = world().random().range_int(min_time, max_time - 1);
    invoke(ops::gen_prefeb, float(timer));
}

void prefeb_generator::gen_prefeb() {
    PickupPlacement::Request r{
        "prefeb_generator",  what,         waypoint_parent.get(),          player.get(),
        &prefeb_to_generate, y_pos_to_add, PickupPlacement::Turn::waypoint};
    PickupPlacement::Placed p;
    if (!PickupPlacement::place(*this, r, warned_, p)) return;
    obj = p.obj;
    pos = p.pos;
    z_pos = p.z_pos;
    spawned_ += 1;
    schedule();
}

}  // namespace skv
