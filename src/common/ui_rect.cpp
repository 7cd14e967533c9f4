#include "common/ui_rect.hpp"

#include "common/canvas.hpp"
#include "common/game_object.hpp"

namespace skv {

ScreenRect UiRect::screen_rect(Vec2 screen) const {
    // A canvas covers the screen.
    ScreenRect screen_all{0, 0, screen.x, screen.y};
    if (game_object().get_component<Canvas>()) return screen_all;
    // Laid out in the parent's rectangle (the screen when there is none), in the reference
    // pixels of the nearest canvas above.
    const GameObject* parent = game_object().parent();
    const UiRect* prect = parent ? parent->get_component<UiRect>() : nullptr;
    ScreenRect pr = prect ? prect->screen_rect(screen) : screen_all;
    const GameObject* o = parent;
    while (o && !o->get_component<Canvas>()) o = o->parent();
    float scale = o ? o->get_component<Canvas>()->scale_factor(screen) : 1.0f;
    const bool tall = portrait && screen.y > screen.x;
    const Vec2 amin = tall ? portrait->anchor_min : anchor_min;
    const Vec2 amax = tall ? portrait->anchor_max : anchor_max;
    const Vec2 piv = tall ? portrait->pivot : pivot;
    const Vec2 pos = tall ? portrait->anchored_position : anchored_position;
    const Vec2 sz = tall ? portrait->size : size;
    float ax0 = pr.x + pr.w * amin.x, ay0 = pr.y + pr.h * amin.y;
    float ax1 = pr.x + pr.w * amax.x, ay1 = pr.y + pr.h * amax.y;
    float w = (ax1 - ax0) + sz.x * scale;
    float h = (ay1 - ay0) + sz.y * scale;
    // The pivot sits at the anchors' reference point plus the anchored position.
    float px = ax0 + (ax1 - ax0) * piv.x + pos.x * scale;
    float py = ay0 + (ay1 - ay0) * piv.y + pos.y * scale;
    return {px - w * piv.x, py - h * piv.y, w, h};
}

}  // namespace skv
