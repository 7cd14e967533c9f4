/*
 * Steers a rider's body sideways and tilts it according to the name of the waypoint its carrier is
 * heading for. begin() finds the mover and reads the lane from the group's name; steer() then runs
 * once a frame and picks a turn, a lane change or an upright ride. slide() keeps no phase of its
 * own: it works out the phase from the body's local x each time.
 */
#include "track/traffic_lean.hpp"

#include "common/world.hpp"
#include "track/traffic_mover.hpp"

namespace skv {

namespace {

using Row = TrafficLean::Row;
// One row per lane. Lane 1 leaves upward: rate 1 until x is -5, rate 3 until -1, then a snap to 0.
constexpr Row kLeave[3] = {
    {true, -5, -1, 0, 1, 3}, {true, 10, 13.5f, kLaneSpacing, 1, 3}, {false, 5, 1, 0, 1, 3}};
constexpr Row kReturn[3] = {{false, -10, -13.5f, -kLaneSpacing, 1.5f, 3.5f},
                            {false, 5, 1, 0, 1.5f, 3.5f},
                            {true, 10, 13.5f, kLaneSpacing, 1.5f, 3.5f}};

}  // namespace

int TrafficLean::begin() {
    GameObject* carrier = imove_to_follow.get();
    im = Handle<iMove>(carrier ? carrier->get_component<iMove>() : nullptr);
    const GameObject* parent = game_object().parent();
    const GameObject* group = parent ? parent->parent() : nullptr;
    // 0 is no lane digit, so steer() treats such a body as having no lane and keeps it out of the
    // lane changes.
    if (!group || group->name().empty()) return 0;
    return static_cast<unsigned char>(group->name().back());
}

void TrafficLean::lean(float angle, float rate, float dt) {
    GameObject& body = game_object();
    Vec3 e = body.local_euler();
    e.z = lerp_angle(e.z, angle, rate * dt);
    body.set_local_euler(e);
}

void TrafficLean::steer(int lane) {
    iMove* mover = im.get();
    if (!mover) return;
    GameObject* wp = mover->get_current_way_point();
    if (way_point.get() != wp)
        way_point = Handle<GameObject>(wp);  // made again only when the waypoint changes
    if (!wp) return;
    const float dt = world().clock().delta_time();
    const std::string& n = wp->name();
    const bool own_lane = lane >= '1' && lane <= '3';
    // Index 1 is a filler for an unknown lane: home is then true and of_lane false, so no row is
    // read with it.
    const size_t li = own_lane ? size_t(lane - '1') : 1;
    GameObject& body = game_object();
    // Caught between two lanes where no marker of its lane is ahead (a hurdle site cleared
    // under it, a bend after the markers): the body comes back as at a returning marker.
    const float x = body.local_position().x;
    // Comparing floats exactly works because slide() ends by assigning the row's target, which is
    // one of these same constants.
    const bool home =
        !own_lane || x == kLaneOffset[0] || x == kLaneOffset[1] || x == kLaneOffset[2];
    const bool turn = n == "r" || n == "l";
    if (turn) {
        // Slides without leaning, since the turn's own lean is applied right after and two leans
        // in one frame would pull against each other.
        if (!home) slide(kReturn[li], dt, 0, 0, false);
        return lean(n == "r" ? angles_.right_turn : angles_.left_turn, 4, dt);
    }
    const bool of_lane = !n.empty() && static_cast<unsigned char>(n.back()) == lane && own_lane;
    if (!of_lane) {
        if (home) return lean(0, 4, dt);
        return slide(kReturn[li], dt, angles_.return_first[li], angles_.return_second[li], true);
    }
    // For lane 1, a three-character name that starts with c and ends in 1 means leave; a name
    // ending in 1 without that c means return.
    const bool leaving = n.size() >= 3 && n[n.size() - 3] == 'c';
    const Row& row = leaving ? kLeave[li] : kReturn[li];
    const float a_first = leaving ? angles_.leave_first[li] : angles_.return_first[li];
    const float a_second = leaving ? angles_.leave_second[li] : angles_.return_second[li];
    slide(row, dt, a_first, a_second, true);
}

void TrafficLean::slide(const Row& row, float dt, float a_first, float a_second, bool leans) {
    GameObject& body = game_object();
    Vec3 p = body.local_position();
    // Moving up, x is short while below the bound; moving down, while above it.
    auto short_of = [&](float bound) { return row.up ? p.x < bound : p.x > bound; };
    if (short_of(row.first)) {
        p.x = lerp(p.x, row.target, dt * row.rate_first);
        body.set_local_position(p);
        if (leans) lean(a_first, 3, dt);
    } else if (short_of(row.second)) {
        p.x = lerp(p.x, row.target, dt * row.rate_second);
        body.set_local_position(p);
        if (leans) lean(a_second, 4, dt);
    } else {
        p.x = row.target;
        body.set_local_position(p);
        if (leans) lean(0, 4, dt);
    }
}

}  // namespace skv
