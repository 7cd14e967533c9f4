/*
 * Places the first star at start and one more after each interval until total_stars have been
 * placed, while got_Star() counts the collected ones separately. A further gen_Star() is scheduled
 * even after the last star, and its own check ends the chain.
 */
#include "track/star_spawner.hpp"
#include "progress/operation_names.hpp"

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
    // A failed placement returns before placed(), so nothing is counted or scheduled and no more
    // stars follow.
    if (!place("Stars_handler", "Star", star_prefeb, 1.5f, PickupPlacement::Turn::none)) return;
    placed(stars_gen, time, generate_time_min_range, generate_time_max_range - 1, ops::gen_Star);
}

void Stars_handler::got_Star() {
    collected(Star_got, Star_got_text.get(), stars_for_this_lap, "Star Objective");
}

}  // namespace skv
