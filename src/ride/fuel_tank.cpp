/*
 * Drains the tank each frame while the rider is alive and updates the gauge. When the level falls
 * below zero it tells the rider component, makes the bike's box solid and switches itself off.
 */
#include "ride/fuel_tank.hpp"

#include "common/box_collider.hpp"
#include "common/ui_image.hpp"
#include "common/world.hpp"
#include "ride/speed_and_lean.hpp"

namespace skv {

void fueling::on_start() {
    fuel_amount = 1;
}

// Searches by tag until the component is found, then keeps the handle. While it is null, the fuel
// still drains.
player_speed_and_bend* fueling::rider() {
    if (!rider_)
        if (GameObject* p = world().find_with_tag("Player"))
            rider_ = p->get_component<player_speed_and_bend>();
    return rider_.get();
}

void fueling::update() {
    World& w = world();
    player_speed_and_bend* psb = rider();
    // The tank stands once the race is finished or the rider is down.
    if (psb && psb->current_state != player_speed_and_bend::state::alive) return;
    fuel_amount -= fuel_consuption * w.clock().delta_time();
    if (fuel_amount < 0) {
        if (psb) psb->out_of_fuel();
        if (GameObject* bike = game_object().child(0))
            if (auto* box = bike->get_component<BoxCollider>()) box->is_trigger = false;
        // Keeps out_of_fuel from being called again on later frames. The gauge line below still
        // runs this once and draws the level as 0.
        set_enabled(false);
    }
    if (UiImage* img = fuel_image.get()) img->fill_amount = clamp01(fuel_amount);
}

}  // namespace skv
