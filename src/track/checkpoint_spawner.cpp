#include "track/checkpoint_spawner.hpp"

#include "progress/operation_names.hpp"
#include "ride/label_number.hpp"
#include "track/pickup_placement.hpp"

namespace skv {

OpTable create_check_point::ops() const {
    static constexpr OpEntry table[] = {
        op<&create_check_point::gen_Checkpoint>(ops::gen_Checkpoint),
        op<&create_check_point::got_Check_point>(ops::got_Check_point),
        op<&create_check_point::deactive_particle>(ops::deactive_particle),
        op<&create_check_point::deactive_obj_completed>(ops::deactive_obj_completed),
        op<&create_check_point::readjust_gen_timer>(ops::readjust_gen_timer),
    };
    return table;
}

void create_check_point::on_start() {
    checkpoint_gen = 0;
    spawn();
}

void create_check_point::gen_Checkpoint() {
    if (checkpoint_gen >= Total_checkpoint) return;
    spawn();
}

void create_check_point::spawn() {
    PickupPlacement::Request r{
        "create_check_point", "Check_point", waypoint_parent.get(),         player.get(),
        &Checkpoint_prefeb,   10.5f,         PickupPlacement::Turn::upright};
    PickupPlacement::Placed p;
    if (!PickupPlacement::place(*this, r, warned_, p)) return;
    pos = p.pos;
    z_pos = p.z_pos;
    obj = p.obj;
    checkpoint_gen += 1;
    time_to_generate = world().random().range_int(time_range - 2, time_range + 1);
    invoke(ops::gen_Checkpoint, float(time_to_generate));
}

void create_check_point::got_Check_point() {
    Checkpoint_got += 1;
    show_number(Checkpoint_got_text.get(), Checkpoint_got);
    if (GameObject* p = particles.get()) {
        p->set_active(true);
        invoke(ops::deactive_particle, 3);
    }
    if (Checkpoint_got == check_point_for_lap) {
        if (UiText* t = obj_completed_text.get()) t->text = "CheckPoint Objective";
        if (GameObject* o = obj_completed.get()) o->set_active(true);
        invoke(ops::deactive_obj_completed, 2.5f);
    }
}

void create_check_point::deactive_particle() {
    if (GameObject* p = particles.get()) p->set_active(false);
}

void create_check_point::deactive_obj_completed() {
    if (GameObject* o = obj_completed.get()) o->set_active(false);
}

void create_check_point::readjust_gen_timer() {
    time_range -= 2;
}

}  // namespace skv
