/*
 * Keeps one cached position per world, renewed when the frame number or the player changes; a move
 * later in the same frame shows up in the next.
 */
#include "track/player_spot.hpp"

#include "common/world.hpp"

namespace skv {

Vec3 PlayerSpot::of(const GameObject& player) {
    World& w = player.world();
    PlayerSpot& s = w.statics<PlayerSpot>();
    long frame = w.clock().frame_count();
    if (s.frame_ != frame || s.player_ != &player) {
        s.frame_ = frame;
        s.player_ = &player;
        s.position_ = player.position();
    }
    return s.position_;
}

}  // namespace skv
