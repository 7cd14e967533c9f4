/*
 * Fades a picture by one alpha step per update and swaps its sprite once it is invisible.
 * dec_alpha gives the direction. The component disables itself when the picture is opaque again,
 * so enabling it starts the next fade.
 */
#include "menus/preview_fade.hpp"

#include "common/game_object.hpp"
#include "common/ui_image.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable level_screen_fade_inout::ops() const {
    static constexpr OpEntry table[] = {
        op<&level_screen_fade_inout::show_ist_level_img>(ops::show_ist_level_img),
    };
    return table;
}

UiImage* level_screen_fade_inout::picture() const {
    if (UiImage* p = picture_image.get()) return p;
    return game_object().get_component<UiImage>();
}

void level_screen_fade_inout::show(int i) {
    UiImage* p = picture();
    // An index outside sp keeps the current picture.
    if (p && i >= 0 && size_t(i) < sp.size()) p->sprite = sp[size_t(i)];
}

void level_screen_fade_inout::show_ist_level_img() {
    show(0);
    // A fade cut short by leaving the screen would leave the picture half transparent.
    if (UiImage* p = picture()) p->color.a = 1;
    dec_alpha = true;
    inc_alpha = false;
    set_enabled(false);
}

void level_screen_fade_inout::on_start() {
    dec_alpha = true;
    inc_alpha = false;
}

void level_screen_fade_inout::update() {
    UiImage* p = picture();
    if (!p) return;
    r = p->color.r;
    g = p->color.g;
    b = p->color.b;
    a = p->color.a;
    if (a < 0) {
        show(sp_num);
        dec_alpha = false;
        inc_alpha = true;
    } else if (a > 1) {
        // Ends the fade and prepares the next one to go down. With change 0.05, an alpha of 1.05
        // arrives here and the step below brings it back to 1.
        dec_alpha = true;
        inc_alpha = false;
        show(sp_num);
        set_enabled(false);
    }
    a = dec_alpha ? a - change : a + change;
    p->color = {r, g, b, a};
}

}  // namespace skv
