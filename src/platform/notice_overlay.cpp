/*
 * Puts a short text on a dark strip at the bottom of the screen and takes it away after a fixed
 * time. The first show builds the objects, and later ones reuse them while their handles hold. The
 * time runs on the real clock, so a notice also expires while game time stands still.
 */
#include "platform/notice_overlay.hpp"

#include <string>

#include "common/canvas.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"

namespace skv {

void NoticeOverlay::build(World& world) {
    GameObject& root = world.create_object("device_notice");
    Canvas& canvas = root.add_component<Canvas>();
    canvas.reference_resolution = {1280, 720};
    canvas.match_width_or_height = 0.5f;
    canvas.sort_order = kSortOrder;
    UiRect& full = root.add_component<UiRect>();
    full.anchor_min = {0, 0};
    full.anchor_max = {1, 1};
    full.size = {0, 0};
    world.dont_destroy_on_load(root);

    // A dark strip along the bottom, nine tenths of the screen wide, whatever the orientation.
    GameObject& strip = world.create_object("notice_strip", &root);
    UiRect& s = strip.add_component<UiRect>();
    s.anchor_min = {0.05f, 0};
    s.anchor_max = {0.95f, 0};
    s.pivot = {0.5f, 0};
    s.anchored_position = {0, 36};
    // The anchors give the width, so size adds 0 to it; the strip covers 36 to 206 units above the
    // bottom edge.
    s.size = {0, 170};
    strip.add_component<UiImage>().color = {0.04f, 0.05f, 0.08f, 0.88f};

    GameObject& label = world.create_object("notice_text", &strip);
    UiRect& t = label.add_component<UiRect>();
    t.anchor_min = {0, 0};
    t.anchor_max = {1, 1};
    t.size = {-36, -20};
    UiText& text = label.add_component<UiText>();
    text.font_size = 24;
    text.color = {1, 0.93f, 0.75f, 1};

    root_ = &root;
    text_ = &text;
}

void NoticeOverlay::show(World& world, std::string_view text) {
    if (!root_ || !text_) build(world);
    text_->text = std::string(text);
    root_->set_active(true);
    // Each show starts the time afresh: shown at 10 s and replaced at 13 s, the strip goes at the
    // first update from 18 s on.
    hide_at_ = world.clock().real_time_since_startup() + kSeconds;
}

void NoticeOverlay::update(World& world) {
    if (showing() && world.clock().real_time_since_startup() >= hide_at_) root_->set_active(false);
}

bool NoticeOverlay::showing() const {
    return root_ && root_->active_self();
}

}  // namespace skv
