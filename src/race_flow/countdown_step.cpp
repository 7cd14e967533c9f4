/*
 * Moves a countdown row on by one image.
 */
#include "race_flow/countdown_step.hpp"

#include "common/world.hpp"

namespace skv {

void show_countdown_image(World& w, const std::vector<Handle<GameObject>>& images, int from, int to,
                          std::string_view source) {
    int n = int(images.size());
    if (from >= 0 && from < n)
        if (GameObject* o = images[size_t(from)].get()) o->set_active(false);
    // An index past the row ends the countdown: with three images, going from 2 to 3 hides the
    // last one and records no event.
    if (to < 0 || to >= n) return;
    if (GameObject* o = images[size_t(to)].get()) o->set_active(true);
    w.event("countdown").integer("image", to).text("by", source);
}

}  // namespace skv
