/*
 * Tints the panel at a weak fixed alpha, then fades it out when asked. make_transparent starts the
 * fade, update carries it down to zero and ends it one frame later, and lock_transparent stops it
 * where it stands.
 */
#include "race_flow/panel_tint.hpp"

#include "common/ui_image.hpp"
#include "common/world.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable panel_color::ops() const {
    static constexpr OpEntry table[] = {
        op<&panel_color::assign_color>(ops::assign_color),
        op<&panel_color::make_transparent>(ops::make_transparent),
        op<&panel_color::lock_transparent>(ops::lock_transparent),
    };
    return table;
}

void panel_color::awake() {
    image_ = get_component<UiImage>();
}

void panel_color::on_start() {
    increase_alpha = false;
}

void panel_color::assign_color(Vec3 c) {
    // A fade already running goes on from this alpha; from 0.15 at 0.35 per second it takes about
    // 0.43 s.
    if (UiImage* img = image_.get()) img->color = {c.x, c.y, c.z, kTintAlpha};
}

void panel_color::make_transparent() {
    increase_alpha = true;
}

void panel_color::lock_transparent() {
    increase_alpha = false;
}

void panel_color::update() {
    if (!increase_alpha) return;
    UiImage* img = image_.get();
    if (!img) return;
    alpha = img->color.a;
    // Real time: a tint left over when the race pauses or ends still clears.
    if (alpha > 0)
        alpha -= kFadeRate * world().clock().unscaled_delta_time();
    else
        increase_alpha = false;
    img->color.a = alpha > 0 ? alpha : 0;
}

}  // namespace skv
