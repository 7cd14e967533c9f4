/*
 * Starts with one piece of cash and places more each time gen_Checkpoint is called, until cash_gen
 * reaches Total_cash. Collected cash comes in through got_Check_point, which updates the count and
 * its text.
 */
#include "track/cash_spawner.hpp"
#include "progress/operation_names.hpp"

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
    // A failed placement returns before placed, which is what receives the name of the next
    // gen_Checkpoint call.
    if (!place("cash_obj", "Cash", cash_prefeb, 6.75f, PickupPlacement::Turn::upright)) return;
    placed(cash_gen, time_to_generate, time_range - 2, time_range + 1, ops::gen_Checkpoint);
}

void cash_obj::got_Check_point() {
    collected(num_of_cash_got, cash_got_text.get(), cash_for_lap, "CheckPoint Objective");
}

// Shifts both bounds that spawn passes on: from 4 and 7 at a time_range of 6 to 2 and 5.
void cash_obj::readjust_gen_timer() {
    time_range -= 2;
}

}  // namespace skv
