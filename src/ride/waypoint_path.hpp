#pragma once
// The waypoint path: the waypoint objects in travel order.

#include <memory>
#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/handle.hpp"

namespace skv {

class PathManager : public Component {
  public:
    using WaypointList = std::vector<Handle<GameObject>>;

    WaypointList waypoints;

    // The list as it stands now, taken once and shared by the movers that start on it; a
    // changed list gives a new copy and leaves the old one to the movers that hold it.
    std::shared_ptr<const WaypointList> shared_waypoints() {
        if (!taken_ || *taken_ != waypoints)
            taken_ = std::make_shared<const WaypointList>(waypoints);
        return taken_;
    }

  private:
    std::shared_ptr<const WaypointList> taken_;
};

}  // namespace skv
