/*
 * Fades the image from opaque to half by game time and starts over; with at_intro_seen each
 * restart also shows the next image of the row, and the restart after the last one hides the
 * object.
 */
#include "race_flow/pulse_countdown.hpp"

#include "common/ui_image.hpp"
#include "common/world.hpp"
#include "race_flow/countdown_step.hpp"

namespace skv {

void play_bth_heartbeat::awake() {
    image_ = get_component<UiImage>();
}

void play_bth_heartbeat::on_start() {
    num = 0;
    if (at_intro_seen) show_countdown_image(world(), three_two_one, -1, 0, "play_bth_heartbeat");
}

void play_bth_heartbeat::update() {
    UiImage* img = image_.get();
    if (!img) return;
    r = img->color.r;
    g = img->color.g;
    b = img->color.b;
    a = img->color.a;
    if (a >= 1) {
        dec_alpha = true;
        inc_alpha = false;
    } else if (a < 0.5f) {
        // With a change of 1 a pulse lasts about half a second, so three images take about 1.5 s.
        a = 1;  // the pulse restarts
        if (at_intro_seen) {
            if (num < int(three_two_one.size()) - 1) {
                show_countdown_image(world(), three_two_one, num, num + 1, "play_bth_heartbeat");
                ++num;
            } else {
                game_object().set_active(false);
            }
        }
    }
    float step = change * world().clock().delta_time();
    a = dec_alpha ? a - step : a + step;
    img->color = {r, g, b, a};
}

}  // namespace skv
