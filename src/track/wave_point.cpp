/*
 * Gives one randomly drawn candidate waypoint the name "w" at start and, on request, renames it
 * back before drawing again; temp carries the marked index from one draw to the next.
 */
#include "track/wave_point.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable activate_waving_waypoint::ops() const {
    static constexpr OpEntry table[] = {
        op<&activate_waving_waypoint::set_new_wave_point>(ops::set_new_wave_point)};
    return table;
}

void activate_waving_waypoint::pick() {
    if (expected_wave_point.empty()) return;
    temp = world().random().range_int(0, int(expected_wave_point.size()) - 1);
    if (GameObject* w = expected_wave_point[size_t(temp)].get()) w->set_name("w");
}

void activate_waving_waypoint::on_start() {
    pick();
}

void activate_waving_waypoint::set_new_wave_point() {
    if (expected_wave_point.empty()) return;
    // Comes before pick(), which overwrites temp. The same candidate may be drawn again.
    if (GameObject* w = expected_wave_point[size_t(temp)].get()) w->set_name("Waypoint");
    pick();
}

}  // namespace skv
