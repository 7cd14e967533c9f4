/*
 * Polls the touch: a began phase stores the start point, and later moves are measured from it
 * until one is long enough, downward and steeper than wide. That move spins the wheel through
 * rotate_wheel, spends one saved chance and starts the ticking. After it the swipe stays off until
 * on_start() runs again.
 */
#include "menus/wheel_swipe.hpp"

#include <algorithm>
#include <cmath>

#include "common/world.hpp"
#include "menus/wheel_screen.hpp"
#include "menus/wheel_spin.hpp"
#include "progress/saved_keys.hpp"

namespace skv {

void swape_wheel::on_start() {
    wait_for_touch_again = false;
}

void swape_wheel::update() {
    World& w = world();
    SavedStore& store = w.store();
    int32_t chances = keys::read_int(store, keys::daily_deals_chances);
    if (chances < 1 || wait_for_touch_again || w.input().touch_count() == 0) return;
    const Touch& t = w.input().touch();
    if (t.phase == TouchPhase::began) {
        start_point = t.position;
        return;
    }
    if (t.phase != TouchPhase::moved) return;
    end_point = t.position;
    current_swipe_dir = end_point - start_point;
    float length = std::sqrt(current_swipe_dir.x * current_swipe_dir.x +
                             current_swipe_dir.y * current_swipe_dir.y);
    bool down = end_point.y < start_point.y;
    bool vertical = std::abs(current_swipe_dir.y) > std::abs(current_swipe_dir.x);
    if (!(length > swape_distt && down && vertical)) return;
    wait_for_touch_again = true;
    // Half the length, capped: 400 pixels give 200, and 1500 or more give 750. It is stored
    // negated because rotate_wheel turns only below its rest value.
    float speed = 0.5f * std::min(length, kMaxLength);
    if (GameObject* wh = wheel.get())
        if (auto* r = wh->get_component<rotate_wheel>()) r->rotation = -speed;
    chances -= 1;
    store.set_int(keys::daily_deals_chances, chances);
    w.event("spin").text("by", "swipe").number("speed", speed).integer("chances_left", chances);
    ticking_.set(wheel.get(), true);
}

}  // namespace skv
