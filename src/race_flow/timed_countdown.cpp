/*
 * Steps through a row of images by having abc schedule itself again after each beat. num is the
 * index of the image now shown.
 */
#include "race_flow/timed_countdown.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "race_flow/countdown_step.hpp"

namespace skv {

OpTable lev_2_canvas::ops() const {
    static constexpr OpEntry table[] = {op<&lev_2_canvas::abc>(ops::abc)};
    return table;
}

void lev_2_canvas::on_start() {
    num = 0;
    // A short row is only reported; the countdown still runs with the images it has.
    if (three_two_one.size() < 4)
        world().log().warning(game_object().name() + ": the countdown needs 4 images, it has " +
                              std::to_string(three_two_one.size()));
    show_countdown_image(world(), three_two_one, -1, 0, "lev_2_canvas");
    invoke(ops::abc, kBeat);
}

// With four images the calls at 2, 4 and 6 s show images 1, 2 and 3; the call at 8 s finds num at
// 3 and ends the chain.
void lev_2_canvas::abc() {
    // A shorter row stops at its last image instead of stepping past it.
    if (num > 2 || num + 1 >= int(three_two_one.size())) return;
    show_countdown_image(world(), three_two_one, num, num + 1, "lev_2_canvas");
    ++num;
    invoke(ops::abc, kBeat);
}

}  // namespace skv
