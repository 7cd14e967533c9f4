#include "track/star_spawner.hpp"

#include "progress/operation_names.hpp"
#include "ride/label_number.hpp"
#include "track/pickup_placement.hpp"

namespace skv {

OpTable Stars_handler::ops() const {
    static constexpr OpEntry table[] = {
        op<&Stars_handler::gen_Star>(ops::gen_Star),
        op<&Stars_handler::got_Star>(ops::got_Star),
        op<&Stars_handler::deactive_particle>(ops::deactive_particle),
        op<&Stars_handler::deactive_obj_completed>(ops::deactive_obj_completed),
    };
    return table;
}

void Stars_handler::on_start() {
    stars_gen = 0;
    spawn();
}

void Stars_handler::gen_Star() {
    if (stars_gen >= total_stars) return;
    spawn();
}

void Stars_handler::spawn() {
    PickupPlacement::Request r{"Stars_handler", "Star", waypoint_parent.get(),      player.get(),
                               &star_prefeb,    1.5f,   PickupPlacement::Turn::none};
    PickupPlacement::Placed p;
    if (!PickupPlacement::place(*this, r, warned_, p)) return;
    pos = p.pos;
    z_pos = p.z_pos;
    obj = p.obj;
    stars_gen += 1;
    time = world().random().range_int(generate_time_min_range, generate_time_max_range - 1);
    invoke(ops::gen_Star, float(time));
}

void Stars_handler::got_Star() {
    Star_got += 1;
    show_number(Star_got_text.get(), Star_got);
    if (GameObject* p = particles.get()) {
        p->set_active(true);
        invoke(ops::deactive_particle, 3);
    }
    if (Star_got == stars_for_this_lap) {
        if (UiText* t = obj_completed_text.get()) t->text = "Star Objective";
        if (GameObject* o = obj_completed.get()) o->set_active(true);
        invoke(ops::deactive_obj_completed, 2.5f);
    }
}

void Stars_handler::deactive_particle() {
    if (GameObject* p = particles.get()) p->set_active(false);
}

void Stars_handler::deactive_obj_completed() {
    if (GameObject* o = obj_completed.get()) o->set_active(false);
}

}  // namespace skv
