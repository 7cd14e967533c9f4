/*
 * Rebuilds the list of popup buttons at each step and moves a tinted focus through it. apply
 * collects and sorts the buttons, replays the queued moves on an index, marks the result and
 * clicks last. The raw pointers in buttons_ serve that one step; between steps the focus and the
 * tinted image are kept as handles.
 */
#include "platform/popup_focus.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/canvas.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"

namespace skv {

namespace {

// How far the focused button's colour moves towards white.
constexpr float kFocusTint = 0.4f;

bool on_overlay_canvas(GameObject& o) {
    const Canvas* c = o.root()->get_component<Canvas>();
    return c && c->sort_order > 0;
}

}  // namespace

void PopupFocus::queue(Move m) {
    if (count_ < moves_.size()) moves_[count_++] = m;
}

void PopupFocus::collect(World& world) {
    buttons_.clear();
    for (UiButton* b : world.all_of<UiButton>())
        if (b->is_active_and_enabled() && b->interactable && on_overlay_canvas(b->game_object()))
            buttons_.push_back(b);
    const Vec2 screen = world.input().screen_size();
    auto place = [screen](const UiButton* b) {
        const UiRect* r = b->get_component<UiRect>();
        return r ? r->screen_rect(screen) : ScreenRect{};
    };
    // Reading order: rows from the top, then left to right. An insertion sort: a popup has a
    // handful of buttons, and the step allocates nothing.
    auto before = [&](const UiButton* a, const UiButton* b) {
        ScreenRect pa = place(a), pb = place(b);
        float ya = pa.y + pa.h * 0.5f, yb = pb.y + pb.h * 0.5f;
        // Centres no more than half the smaller height apart share a row: with heights 40 and 60,
        // centres at 100 and 115 are within the limit of 20, so x decides.
        if (std::abs(ya - yb) > std::min(pa.h, pb.h) * 0.5f) return ya > yb;
        return pa.x < pb.x;
    };
    for (size_t i = 1; i < buttons_.size(); ++i)
        for (size_t j = i; j > 0 && before(buttons_[j], buttons_[j - 1]); --j)
            std::swap(buttons_[j], buttons_[j - 1]);
}

void PopupFocus::apply(World& world) {
    collect(world);
    open_ = !buttons_.empty();
    if (!open_) {
        count_ = 0;
        mark(nullptr);
        return;
    }
    auto at = std::find(buttons_.begin(), buttons_.end(), focused_.get());
    // A focus that is no longer listed falls back to the first button.
    size_t i = at == buttons_.end() ? 0 : size_t(at - buttons_.begin());
    UiButton* pressed = nullptr;
    for (size_t k = 0; k < count_; ++k) switch (moves_[k]) {
            case Move::previous:
                // Adding the size first keeps the unsigned index from wrapping below zero: from 0
                // of 3 this gives 2.
                i = (i + buttons_.size() - 1) % buttons_.size();
                break;
            case Move::next:
                i = (i + 1) % buttons_.size();
                break;
            case Move::press:
                // Remembers the button focused at this moment: next, press, next from index 0 of
                // three clicks 1 and leaves the focus on 2. Several presses in one step give one
                // click, for the last of them.
                pressed = buttons_[i];
                break;
        }
    count_ = 0;
    mark(buttons_[i]);
    if (pressed) pressed->click();
}

void PopupFocus::mark(UiButton* b) {
    if (b == focused_.get() && (b == nullptr || tinted_)) return;
    // Restored before the next image's colour is saved, so that tints do not build up.
    if (UiImage* old = tinted_.get()) old->color = tint_saved_;
    tinted_.reset();
    focused_ = b;
    if (!b) return;
    if (UiImage* img = b->get_component<UiImage>()) {
        tint_saved_ = img->color;
        tinted_ = img;
        img->color = {lerp(img->color.r, 1.0f, kFocusTint), lerp(img->color.g, 1.0f, kFocusTint),
                      lerp(img->color.b, 1.0f, kFocusTint), img->color.a};
    }
}

}  // namespace skv
