#pragma once
// Places a copy of a pickup template 20 to 40 waypoints ahead of the player, in a random lane.

#include <string_view>

#include "common/game_object.hpp"
#include "common/world.hpp"
#include "ride/lane_spacing.hpp"

namespace skv {

class PickupPlacement {
  public:
    // Lane offsets across the road at the chosen waypoint: on a stretch heading along +x
    // they are subtracted from its world z, and elsewhere they turn with the road.
    static constexpr float kLaneOffsets[3] = {-kLaneSpacing, 0.0f, kLaneSpacing};
    static constexpr int kAheadMin = 20;
    static constexpr int kAheadMax = 40;

    // How the copy is turned.
    enum class Turn {
        upright,   // (270, the waypoint's y angle, the waypoint's z angle)
        none,      // (0, 0, 0)
        waypoint,  // the waypoint's world rotation
    };

    // What one placement asks for; `what` names the pickup in the "spawn" event.
    struct Request {
        std::string_view spawner;  // the spawner's class, for the log
        std::string_view what;
        GameObject* waypoint_parent = nullptr;
        GameObject* player = nullptr;
        const Prefab* prefab = nullptr;
        float height = 0;
        Turn turn = Turn::none;
    };

    struct Placed {
        GameObject* obj = nullptr;  // the copy
        GameObject* pos = nullptr;  // the waypoint it stands at
        float z_pos = 0;            // the lane offset
        int index = 0;              // the waypoint's index
        int lane = 1;               // 1 to 3
    };

    // The point of a lane at a waypoint: `lane_offset` to the right of it (across the road,
    // by the waypoint's heading) and `height` above it.
    static Vec3 lane_point(const GameObject& waypoint, float lane_offset, float height);

    // Places one copy; false (with one log line per spawner, `warned` remembering it) when
    // the template, the waypoints or the player's path mover are missing.
    static bool place(Component& spawner, const Request& r, bool& warned, Placed& out);
};

}  // namespace skv
