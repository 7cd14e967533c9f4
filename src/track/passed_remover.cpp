/*
 * Arms once the player is within kReach, then destroys the object on the first update that finds
 * the player farther away, in whichever direction.
 */
#include "track/passed_remover.hpp"

#include "common/world.hpp"
#include "track/player_spot.hpp"

namespace skv {

void crossed_by_player::on_start() {
    player = world().find_with_tag("Player");
    flag = false;
}

void crossed_by_player::update() {
    const GameObject* p = player.get();
    if (!p) return;
    GameObject& self = game_object();
    if (distance(self.position(), PlayerSpot::of(*p)) <= kReach)
        flag = true;
    else if (flag)
        world().destroy(self);
}

}  // namespace skv
