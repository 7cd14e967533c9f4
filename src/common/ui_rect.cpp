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
    float ax0 = pr.x + pr.w * anchor_min.x, ay0 = pr.y + pr.h * anchor_min.y;
    float ax1 = pr.x + pr.w * anchor_max.x, ay1 = pr.y + pr.h * anchor_max.y;
    float w = (ax1 - ax0) + size.x * scale;
    float h = (ay1 - ay0) + size.y * scale;
    // The pivot sits at the anchors' reference point plus the anchored position.
    float px = ax0 + (ax1 - ax0) * pivot.x + anchored_position.x * scale;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchored_position.y * scale;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

}  // namespace skv
