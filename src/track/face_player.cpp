#include "track/face_player.hpp"

#include "common/world.hpp"

namespace skv {

void rotate::on_start() {
    player_ = world().find_with_tag("Player");
}

void rotate::update() {
    // The player object may come later than this one; look again until it is there.
    if (!player_) player_ = world().find_with_tag("Player");
    if (const GameObject* p = player_.get()) game_object().look_at(p->position());
}

}  // namespace skv
