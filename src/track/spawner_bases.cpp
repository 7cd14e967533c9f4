/*
 * Holds the shared steps of the pickup spawners. The placing base builds a request from its
 * settings and remembers the last copy; the counting and timed spawners add their counters and
 * delayed calls on top. Those calls go by operation name, which the derived classes here list in
 * their ops() tables.
 */
#include "track/spawner_bases.hpp"

#include "progress/operation_names.hpp"
#include "ride/label_number.hpp"

namespace skv {

bool placing_spawner::place(std::string_view spawner, std::string_view what, const Prefab& prefab,
                            float height, PickupPlacement::Turn turn) {
    PickupPlacement::Request r{spawner, what, waypoint_parent.get(), player.get(), &prefab,
                               height,  turn};
    PickupPlacement::Placed p;
    // On failure the fields below keep the values of the previous copy.
    if (!PickupPlacement::place(*this, r, warned_, p)) return false;
    pos = p.pos;
    z_pos = p.z_pos;
    obj = p.obj;
    return true;
}

void counting_spawner::placed(int& gen, int& interval, int lo, int hi, std::string_view call) {
    gen += 1;
    interval = world().random().range_int(lo, hi);
    invoke(call, float(interval));
}

void counting_spawner::collected(int& got, UiText* label, int target, std::string_view objective) {
    got += 1;
    show_number(label, got);
    if (GameObject* p = particles.get()) {
        p->set_active(true);
        invoke(ops::deactive_particle, 3);
    }
    // Tests for equality so that the banner appears only for the pickup that reaches the target:
    // with a target of 8, the ninth just raises the number.
    if (got == target) {
        if (UiText* t = obj_completed_text.get()) t->text = objective;
        if (GameObject* o = obj_completed.get()) o->set_active(true);
        invoke(ops::deactive_obj_completed, 2.5f);
    }
}

void counting_spawner::deactive_particle() {
    if (GameObject* p = particles.get()) p->set_active(false);
}

void counting_spawner::deactive_obj_completed() {
    if (GameObject* o = obj_completed.get()) o->set_active(false);
}

void timed_spawner::schedule(int lo, int hi, std::string_view call) {
    timer = world().random().range_int(lo, hi);
    invoke(call, float(timer));
}

bool timed_spawner::place_counted(std::string_view spawner, std::string_view what,
                                  const Prefab& prefab, float height, PickupPlacement::Turn turn) {
    if (!place(spawner, what, prefab, height, turn)) return false;
    // Counts only copies that were really placed.
    spawned_ += 1;
    return true;
}

}  // namespace skv
