/*
 * Stores the code from begin() as a 16-bit character and widens it to int for each steer() call.
 */
#include "track/light_steering.hpp"

namespace skv {

void Show_turning_harlay::on_start() {
    lane_num = static_cast<char16_t>(begin());
}

void Show_turning_harlay::update() {
    steer(int(lane_num));
}

}  // namespace skv
