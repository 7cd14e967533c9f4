#pragma once
// Swings the camera-follow object ahead of turns.

#include "common/component.hpp"

namespace skv {

class move_camfollow_at_turn : public Component {
public:
};

}  // namespace skv
