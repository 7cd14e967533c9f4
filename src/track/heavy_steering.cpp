/*
 * Takes the lane code from begin() at start and passes it to steer() on every update.
 */
#include "track/heavy_steering.hpp"

namespace skv {

void Show_turning_heavy::on_start() {
    lane_num = static_cast<int>(begin());
}

void Show_turning_heavy::update() {
    steer(int(lane_num));
}

}  // namespace skv
