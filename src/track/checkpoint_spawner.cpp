/*
 * Places the first checkpoint at start and further ones through gen_Checkpoint, until
 * checkpoint_gen reaches Total_checkpoint. got_Check_point counts the collected ones separately,
 * and that count is compared with check_point_for_lap.
 */
#include "track/checkpoint_spawner.hpp"
#include "progress/operation_names.hpp"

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
    // When nothing could be placed, placed is skipped, and with it the handing over of
    // gen_Checkpoint as the next call.
    if (!place("create_check_point", "Check_point", Checkpoint_prefeb, 10.5f,
               PickupPlacement::Turn::upright))
        return;
    placed(checkpoint_gen, time_to_generate, time_range - 2, time_range + 1, ops::gen_Checkpoint);
}

void create_check_point::got_Check_point() {
    collected(Checkpoint_got, Checkpoint_got_text.get(), check_point_for_lap,
              "CheckPoint Objective");
}

// Affects later spawns only, by shifting both bounds they pass on: a time_range of 10 gives 8 and
// 11, and 8 gives 6 and 9.
void create_check_point::readjust_gen_timer() {
    time_range -= 2;
}

}  // namespace skv
