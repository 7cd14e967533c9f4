#include "common/ui_button.hpp"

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

void UiButton::update() {
    const InputState& in = world().input();
    const UiRect* rect = get_component<UiRect>();
    if (!rect || in.touch_count() == 0) {
        pressed_ = false;
        return;
    }
    const Touch& t = in.touch();
    bool inside = rect->screen_rect(in.screen_size()).contains(t.position);
    if (t.phase == TouchPhase::began) pressed_ = inside && interactable;
    if (t.phase == TouchPhase::ended) {
        bool fire = pressed_ && inside && interactable;
        pressed_ = false;
        if (fire) click();
    }
}

}  // namespace skv
