/*
 * Fills a circular image in step with game time.
 */
#include "menus/loading_circle.hpp"

#include <algorithm>

#include "common/ui_image.hpp"
#include "common/world.hpp"

namespace skv {

void LoadingCircle::on_start() {
    if (UiImage* c = circularSilder.get()) {
        c->fill_amount = 0;
        c->set_enabled(true);
    }
}

// Time counts only while the image is enabled. Four seconds fill half the circle, and the cap
// holds it full after eight.
void LoadingCircle::update() {
    UiImage* c = circularSilder.get();
    if (!c || !c->enabled()) return;
    loadingTime += world().clock().delta_time();
    c->fill_amount = std::min(1.0f, loadingTime * kFillPerSecond);
}

}  // namespace skv
