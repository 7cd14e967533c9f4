/*
 * Turns the wheel for as long as rotation is below kRest, adding a small step per frame until it
 * climbs back to rest. A spin is started from outside by writing a negative rotation, which
 * update() picks up by itself. The first frame back at rest ends the spin once: the screen accepts
 * a touch again, the ticking stops and the prize is worked out.
 */
#include "menus/wheel_spin.hpp"

#include "common/ui_image.hpp"
#include "common/world.hpp"
#include "menus/wheel_pointer.hpp"
#include "menus/wheel_screen.hpp"
#include "progress/operation_names.hpp"

namespace skv {

namespace {

// Drawn anew for the next spin, so equal starting speeds run for different times: from -200, a
// step of 0.8 takes 250 frames.
float new_decrease(World& w) {
    return w.random().range_float(0.75f, 1.0f);
}

}  // namespace

OpTable rotate_wheel::ops() const {
    static constexpr OpEntry table[] = {
        op<&rotate_wheel::activate_transparent_image>(ops::activate_transparent_image),
        op<&rotate_wheel::de_activate_transparent_image>(ops::de_activate_transparent_image),
    };
    return table;
}

void rotate_wheel::activate_transparent_image(float val) {
    if (UiImage* i = transparent_image.get()) i->game_object().set_active(true);
    Low_end = val;
}

void rotate_wheel::de_activate_transparent_image() {
    if (UiImage* i = transparent_image.get()) i->game_object().set_active(false);
    Low_end = 0;
}

void rotate_wheel::on_start() {
    wheel_is_rotated = false;
    decrease = new_decrease(world());
}

void rotate_wheel::update() {
    if (rotation < kRest) {
        wheel_is_rotated = true;
        rotation += decrease;
        Vec3 e = game_object().local_euler();
        e.z += rotation * world().clock().delta_time();
        game_object().set_local_euler(e);
        if (UiImage* i = transparent_image.get()) {
            // With Low_end at -300, a rotation of -155 gives 145 / 290 = 0.5. From a Low_end of
            // -10 upwards the first two cases catch everything, so the division never meets zero.
            float alpha = 1;
            if (rotation >= kOpaqueFrom)
                alpha = 1;
            else if (rotation <= Low_end)
                alpha = 0;
            else
                alpha = (rotation - Low_end) / (kOpaqueFrom - Low_end);
            i->color.a = alpha;  // the glow keeps the colour of its layout
        }
        return;
    }
    if (!wheel_is_rotated) return;
    wheel_is_rotated = false;
    if (GameObject* m = main_obj.get())
        if (auto* h = m->get_component<daily_deal_handler>()) h->wait_for_touch_again = false;
    ticking_.set(&game_object(), false);
    if (GameObject* p = daily_deal_win_obj.get())
        if (auto* wins = p->get_component<daily_deals_wins>()) wins->find_out_daily_deal_wins();
    decrease = new_decrease(world());
}

}  // namespace skv
