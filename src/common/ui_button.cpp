#include "common/ui_button.hpp"

#include "common/canvas.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"

namespace skv {

void UiButton::click() {
    // Only the outermost click is told: the ones its targets make follow from it.
    UiButtonClicks& clicks = world().statics<UiButtonClicks>();
    if (clicks.observer && clicks.depth == 0) clicks.observer(*this);
    ++clicks.depth;
    // Targets may change the list (a panel closing); take the count first.
    size_t n = on_click.size();
    for (size_t i = 0; i < n && i < on_click.size(); ++i) {
        const Target& t = on_click[i];
        GameObject* o = t.object_name.empty() ? t.object.get() : world().find_any(t.object_name);
        if (o) o->send_message(std::string(t.operation));
    }
    --clicks.depth;
}

namespace {

// The sort order of the outermost canvas above an object (0 without one).
int sort_order_of(const GameObject& o) {
    int order = 0;
    for (const GameObject* p = &o; p; p = p->parent())
        if (const Canvas* c = p->get_of_kind<Canvas>()) order = c->sort_order;
    return order;
}

// The button a touch that began this frame reaches, found once for the frame.
struct UiPressTop {
    long frame = -1;
    Handle<UiButton> top;
};

}  // namespace

UiButton* UiButton::topmost_at(World& world, Vec2 point) {
    UiButton* best = nullptr;
    int best_order = 0;
    const Vec2 screen = world.input().screen_size();
    for (UiButton* b : world.all_of<UiButton>()) {
        if (!b->is_active_and_enabled() || !b->game_object().active_in_hierarchy()) continue;
        const UiRect* r = b->get_component<UiRect>();
        if (!r || !r->screen_rect(screen).contains(point)) continue;
        int order = sort_order_of(b->game_object());
        if (!best || order >= best_order) best = b, best_order = order;
    }
    return best;
}

void UiButton::update() {
    const InputState& in = world().input();
    const UiRect* rect = get_component<UiRect>();
    if (!rect || in.touch_count() == 0) {
        pressed_ = false;
        return;
    }
    const Touch& t = in.touch();
    bool inside = rect->screen_rect(in.screen_size()).contains(t.position);
    if (t.phase == TouchPhase::began) {
        UiPressTop& top = world().statics<UiPressTop>();
        if (top.frame != world().clock().frame_count()) {
            top.frame = world().clock().frame_count();
            top.top = topmost_at(world(), t.position);
        }
        pressed_ = inside && interactable && top.top.get() == this;
    }
    if (t.phase == TouchPhase::ended) {
        bool fire = pressed_ && inside && interactable;
        pressed_ = false;
        if (fire) click();
    }
}

}  // namespace skv
