#pragma once
// The waypoint path: the waypoint objects in travel order.

#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/handle.hpp"

namespace skv {

class PathManager : public Component {
  public:
    std::vector<Handle<GameObject>> waypoints;
};

}  // namespace skv
