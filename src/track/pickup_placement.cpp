/*
 * Checks the template, the waypoints and the path mover, then draws a waypoint ahead of the
 * mover's current one and a lane, and instantiates the copy there. The checks come before the
 * random draws, so a failed call uses up no random numbers and leaves `out` untouched.
 */
#include "track/pickup_placement.hpp"

#include <cmath>
#include <string>

#include "ride/path_mover.hpp"

namespace skv {

namespace {

// One flag covers all the causes: after the first line, a different missing piece is not reported
// for the same spawner.
void warn_once(Component& spawner, std::string_view kind, std::string_view what, bool& warned) {
    if (warned) return;
    warned = true;
    std::string line = spawner.game_object().name();
    line += " (";
    line += kind;
    line += "): ";
    line += what;
    line += "; no pickups are placed";
    spawner.world().log().warning(line);
}

}  // namespace

// At heading 90 the cosine is 0 and the sine 1, so an offset of 10 lowers z by 10 and leaves x as
// it was, apart from rounding.
Vec3 PickupPlacement::lane_point(const GameObject& waypoint, float lane_offset, float height) {
    // Right of a heading h (degrees, y up, z forward): (cos h, 0, -sin h).
    float h = waypoint.euler().y * kDeg2Rad;
    Vec3 p = waypoint.position();
    return {p.x + std::cos(h) * lane_offset, p.y + height, p.z - std::sin(h) * lane_offset};
}

bool PickupPlacement::place(Component& spawner, const Request& r, bool& warned, Placed& out) {
    if (!r.prefab || !*r.prefab) {
        warn_once(spawner, r.spawner, "the pickup template is missing", warned);
        return false;
    }
    if (!r.waypoint_parent || r.waypoint_parent->child_count() == 0) {
        warn_once(spawner, r.spawner, "the waypoint parent is missing or has no waypoints", warned);
        return false;
    }
    hoMove* mover = r.player ? r.player->get_component<hoMove>() : nullptr;
    if (!mover) {
        warn_once(spawner, r.spawner, "the player's carrier with its path mover is missing",
                  warned);
        return false;
    }
    World& w = spawner.world();
    // Serves as the modulus below, so the check for zero waypoints has to come first. With 100
    // waypoints, current point 85 and 30 ahead, 115 wraps to 15; a sum of -5 would become 95.
    int count = int(r.waypoint_parent->child_count());
    int ahead = w.random().range_int(kAheadMin, kAheadMax);
    // A mover's index is never negative, but the sum is kept in range whatever it holds.
    int index = ((mover->currentPoint + ahead) % count + count) % count;
    GameObject* pos = r.waypoint_parent->child(size_t(index));
    // Zero-based here to index kLaneOffsets; the event and `out` report it as 1 to 3.
    int lane = w.random().range_int(0, 2);
    float z_pos = kLaneOffsets[lane];

    Vec3 at = lane_point(*pos, z_pos, r.height);
    Vec3 turn{};
    if (r.turn == Turn::upright) {
        Vec3 e = pos->euler();
        turn = {270, e.y, e.z};
    } else if (r.turn == Turn::waypoint) {
        turn = pos->euler();
    }
    GameObject& obj = w.instantiate(*r.prefab, at, turn);
    w.event("spawn").text("what", r.what).integer("waypoint", index).integer("lane", lane + 1);

    out.obj = &obj;
    out.pos = pos;
    out.z_pos = z_pos;
    out.index = index;
    out.lane = lane + 1;
    return true;
}

}  // namespace skv
