#include "track/cash_spawner.hpp"

#include "progress/operation_names.hpp"
#include "ride/label_number.hpp"
#include "track/pickup_placement.hpp"

namespace skv {

OpTable cash_obj::ops() const {
    static constexpr OpEntry table[] = {
        op<&cash_obj::gen_Checkpoint>(ops::gen_Checkpoint),
        op<&cash_obj::got_Check_point>(ops::got_Check_point),
        op<&cash_obj::deactive_particle>(ops::deactive_particle),
        op<&cash_obj::deactive_obj_completed>(ops::deactive_obj_completed),
        op<&cash_obj::readjust_gen_timer>(ops::readjust_gen_timer),
    };
    return table;
}

void cash_obj::on_start() {
    cash_gen = 0;
    spawn();
}

void cash_obj::gen_Checkpoint() {
    if (cash_gen >= Total_cash) return;
    spawn();
}

void cash_obj::spawn() {
    PickupPlacement::Request r{"cash_obj",   "Cash", waypoint_parent.get(),         player.get(),
                               &cash_prefeb, 6.75f,  PickupPlacement::Turn::upright};
    PickupPlacement::Placed p;
    if (!PickupPlacement::place(*this, r, warned_, p)) return;
    pos = p.pos;
    z_pos = p.z_pos;
    obj = p.obj;
    cash_gen += 1;
    time_to_generate = world().random().range_int(time_range - 2, time_range + 1);
    invoke(ops::gen_Checkpoint, float(time_to_generate));
}

void cash_obj::got_Check_point() {
    num_of_cash_got += 1;
    show_number(cash_got_text.get(), num_of_cash_got);
    if (GameObject* p = particles.get()) {
        p->set_active(true);
        invoke(ops::deactive_particle, 3);
    }
    if (num_of_cash_got == cash_for_lap) {
        if (UiText* t = obj_completed_text.get()) t->text = "CheckPoint Objective";
        if (GameObject* o = obj_completed.get()) o->set_active(true);
        invoke(ops::deactive_obj_completed, 2.5f);
    }
}

void cash_obj::deactive_particle() {
    if (GameObject* p = particles.get()) p->set_active(false);
}

void cash_obj::deactive_obj_completed() {
    if (GameObject* o = obj_completed.get()) o->set_active(false);
}

void cash_obj::readjust_gen_timer() {
    time_range -= 2;
}

}  // namespace skv
