#pragma once
// The player's world position, worked out once a frame for the many track objects that
// measure their distance to it.

#include "common/game_object.hpp"

namespace skv {

class PlayerSpot {
  public:
    // The world position of `player` in this frame of its world.
    static Vec3 of(const GameObject& player);

  private:
    long frame_ = -1;
    const GameObject* player_ = nullptr;
    Vec3 position_;
};

}  // namespace skv
