/*
 * Moves a focus between on-screen buttons by key or pad and draws a frame round the focused one.
 * Presses wait in a small ring buffer until apply() works them off before a world step, either
 * clicking the focused button or asking next() for a better placed one. After the step update()
 * checks the focus again, since the step may have hidden the button, and places or hides the
 * frame. The frame's objects are built the first time they are needed.
 */
#include "platform/menu_focus.hpp"

#include <cmath>
#include <limits>

#include "common/canvas.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"
#include "scenes/game_host.hpp"

namespace skv {

namespace {

// Callers pass null when nothing is focused, so takes_press has to answer false for null.
bool pressable(const UiButton* b) {
    return GameHost::takes_press(b);
}

Vec2 centre(const ScreenRect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// The button's object must carry a UiRect, as the pointer is followed directly.
ScreenRect rect_of(const UiButton& b, Vec2 screen) {
    return b.game_object().get_of_kind<UiRect>()->screen_rect(screen);
}

}  // namespace

void MenuFocus::queue(Nav n) {
    if (count_ == queue_.size()) return;
    // The write position wraps round: with head_ 14 and 3 waiting, the new entry goes to slot 1.
    queue_[(head_ + count_) % queue_.size()] = n;
    ++count_;
}

bool MenuFocus::navigating(World& world) {
    // A race's popup (a stand, or the revive offer while its time runs) takes the keys.
    GameHost host(world);
    return !host.race_on() || host.popup_open();
}

UiButton* MenuFocus::next(World& world, const UiButton* from, Nav direction) {
    Vec2 screen = world.input().screen_size();
    UiButton* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    if (!pressable(from)) {
        // The first focus: the largest button, the screen's main one (the first of equals).
        for (UiButton* b : GameHost(world).buttons()) {
            ScreenRect r = rect_of(*b, screen);
            // The area is negated so that the lowest score wins here as it does below: 200x50
            // scores -10000 and beats 100x40 at -4000.
            float score = -r.w * r.h;
            if (score < best_score) best_score = score, best = b;
        }
        return best;
    }
    Vec2 at = centre(rect_of(*from, screen));
    // Screen y grows upwards, so up is +1.
    Vec2 dir{direction == Nav::left    ? -1.0f
             : direction == Nav::right ? 1.0f
                                       : 0.0f,
             direction == Nav::up     ? 1.0f
             : direction == Nav::down ? -1.0f
                                      : 0.0f};
    for (UiButton* b : GameHost(world).buttons()) {
        if (b == from) continue;
        Vec2 c = centre(rect_of(*b, screen));
        float dx = c.x - at.x, dy = c.y - at.y;
        float along = dx * dir.x + dy * dir.y;
        // Drops buttons that are behind or level with the current one.
        if (along <= 1) continue;
        float across = std::fabs(dx * dir.y - dy * dir.x);
        if (across > 2 * along) continue;  // that way means within a wide cone
        // Moving right, a button 100 along and 30 across scores 160, so one straight ahead at 150
        // is chosen over it.
        float score = along + 2 * across;  // straight ahead beats the diagonal
        if (score < best_score) best_score = score, best = b;
    }
    return best;
}

void MenuFocus::apply(World& world) {
    if (!navigating(world)) {
        count_ = 0;
        return;
    }
    while (count_ > 0) {
        Nav n = queue_[head_];
        head_ = (head_ + 1) % queue_.size();
        --count_;
        // The focus is read afresh for each entry, because a click just handled may have changed
        // which buttons can be pressed.
        UiButton* f = focused_.get();
        if (!pressable(f)) f = nullptr;
        if (n == Nav::press) {
            if (f)
                f->click();
            else
                focused_ = next(world, nullptr, n);
            continue;
        }
        UiButton* to = next(world, f, n);
        // With no button that way the focus stays where it is.
        if (to) focused_ = to;
    }
}

void MenuFocus::build(World& world) {
    GameObject& root = world.create_object("menu_focus");
    Canvas& canvas = root.add_component<Canvas>();
    canvas.sort_order = kSortOrder;
    UiRect& full = root.add_component<UiRect>();
    full.anchor_min = {0, 0};
    full.anchor_max = {1, 1};
    full.size = {0, 0};
    // The frame outlives scene changes, so it need not be rebuilt for each scene.
    world.dont_destroy_on_load(root);
    GameObject& frame = world.create_object("menu_focus_frame", &root);
    UiRect& r = frame.add_component<UiRect>();
    r.anchor_min = r.anchor_max = {0, 0};
    r.pivot = {0, 0};
    // Four bars around the button.
    struct Edge {
        Vec2 min, max, pivot, size;
    };
    // Top, bottom, left and right bars, each stretched along its edge and lying just outside it.
    // For a 200x60 button the top bar is 212x5 and a side bar 5x72, so the corners are covered.
    const Edge edges[] = {{{0, 1}, {1, 1}, {0.5f, 0}, {12, 5}},
                          {{0, 0}, {1, 0}, {0.5f, 1}, {12, 5}},
                          {{0, 0}, {0, 1}, {1, 0.5f}, {5, 12}},
                          {{1, 0}, {1, 1}, {0, 0.5f}, {5, 12}}};
    int i = 0;
    for (const Edge& e : edges) {
        GameObject& bar = world.create_object("menu_focus_edge_" + std::to_string(i++), &frame);
        UiRect& b = bar.add_component<UiRect>();
        b.anchor_min = e.min;
        b.anchor_max = e.max;
        b.pivot = e.pivot;
        b.size = e.size;
        bar.add_component<UiImage>().color = {1.0f, 0.86f, 0.25f, 1};
    }
    frame_ = &frame;
}

void MenuFocus::update(World& world) {
    UiButton* f = focused_.get();
    bool show = navigating(world) && pressable(f);
    if (!show) {
        // The root is switched off rather than the frame, which takes the whole canvas with it.
        if (frame_) frame_->parent()->set_active(false);
        return;
    }
    if (!frame_) build(world);
    Vec2 screen = world.input().screen_size();
    // One canvas unit is one pixel of this screen.
    GameObject* root = frame_->parent();
    // Set on every update, so the frame still fits after the window changes size.
    root->get_of_kind<Canvas>()->reference_resolution = screen;
    root->set_active(true);
    ScreenRect r = rect_of(*f, screen);
    UiRect* fr = frame_->get_of_kind<UiRect>();
    fr->anchored_position = {r.x, r.y};
    fr->size = {r.w, r.h};
}

}  // namespace skv
