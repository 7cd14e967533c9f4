/*
 * Keeps three per-lane numbers in the world's statics, so that the member and the static calls
 * work on the same copy; a reset gives 5, 6 and 9, and updates subtract from them.
 */
#include "ride/lane_difficulty.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"

namespace skv {

// The cast picks the member reset() over the static overload, which has the same name and needs a
// World.
OpTable global_variable_during_play_mode::ops() const {
    static constexpr OpEntry table[] = {
        op<static_cast<void (global_variable_during_play_mode::*)()>(
            &global_variable_during_play_mode::reset)>(ops::reset),
    };
    return table;
}

global_variable_during_play_mode::lanes& global_variable_during_play_mode::values(World& w) {
    return w.statics<lanes>();
}

void global_variable_during_play_mode::reset(World& w) {
    lanes& v = values(w);
    v.lane_1_diff = 5;
    v.lane_2_diff = 6;
    v.lane_3_diff = 9;
}

void global_variable_during_play_mode::update_lane_diff(World& w, int ist, int sec, int trd) {
    lanes& v = values(w);
    v.lane_1_diff -= ist;
    v.lane_2_diff -= sec;
    v.lane_3_diff -= trd;
}

void global_variable_during_play_mode::reset() {
    reset(world());
}

void global_variable_during_play_mode::update_lane_diff(int ist, int sec, int trd) {
    update_lane_diff(world(), ist, sec, trd);
}

}  // namespace skv
