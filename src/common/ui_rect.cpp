#include "common/ui_rect.hpp"

#include "common/canvas.hpp"
#include "common/game_object.hpp"

namespace skv {

ScreenRect UiRect::screen_rect(Vec2 screen) const {
    const GameObject* parent = game_object().parent();
    const UiRect* prect = parent ? parent->get_component<UiRect>() : nullptr;
    ScreenRect pr;
    float scale = 1;
    if (prect && !game_object().get_component<Canvas>()) {
        pr = prect->screen_rect(screen);
        const GameObject* o = parent;
        while (o && !o->get_component<Canvas>()) o = o->parent();
        scale = o ? o->get_component<Canvas>()->scale_factor(screen) : 1.0f;
    } else {
        // A canvas (or a rectangle without a parent rectangle) covers the screen.
        pr = {0, 0, screen.x, screen.y};
        if (game_object().get_component<Canvas>()) return pr;
        const GameObject* o = parent;
        while (o && !o->get_component<Canvas>()) o = o->parent();
        scale = o ? o->get_component<Canvas>()->scale_factor(screen) : 1.0f;
    }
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
