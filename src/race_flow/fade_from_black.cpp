/*
 * Lowers the image's alpha by game time and switches the object off in the update after it has
 * reached zero.
 */
#include "race_flow/fade_from_black.hpp"

#include "common/ui_image.hpp"
#include "common/world.hpp"

namespace skv {

void fadout::awake() {
    image_ = get_component<UiImage>();
}

void fadout::update() {
    UiImage* img = image_.get();
    if (!img) return;
    a = img->color.a;
    if (a > 0)
        a -= change * world().clock().delta_time();
    else
        game_object().set_active(false);
    img->color = {0, 0, 0, a > 0 ? a : 0};
}

}  // namespace skv
