/*
 * Raises the image's alpha by game time; from the update that finds it opaque, it calls the intro
 * switch every frame for as long as this object stays active.
 */
#include "race_flow/fade_to_black.hpp"

#include "common/ui_image.hpp"
#include "common/world.hpp"
#include "race_flow/intro_switch.hpp"

namespace skv {

void fadin::awake() {
    image_ = get_component<UiImage>();
}

void fadin::update() {
    UiImage* img = image_.get();
    if (!img) return;
    a = img->color.a;
    if (a < 1) {
        a += change * world().clock().delta_time();
    } else {
        GameObject* o = intro_level_switch_obj.get();
        if (auto* h = o ? o->get_component<handle_intro_and_play>() : nullptr)
            h->Swtich_play_intro();
    }
    img->color = {0, 0, 0, a < 1 ? a : 1};
}

}  // namespace skv
