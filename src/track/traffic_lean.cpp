#include "track/traffic_lean.hpp"

#include "common/world.hpp"
#include "track/traffic_mover.hpp"

namespace skv {

namespace {

// One lane change: while x is short of `first` (beyond it when moving down) it moves at
// `rate_first`, then while short of `second` at `rate_second`, then it snaps to `target`.
struct Row {
    bool up;  // moving toward +x
    float first, second, target, rate_first, rate_second;
};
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
    if (n == "r") return lean(angles_.right_turn, 4, dt);
    if (n == "l") return lean(angles_.left_turn, 4, dt);
    if (n.empty() || static_cast<unsigned char>(n.back()) != lane || lane < '1' || lane > '3')
        return lean(0, 4, dt);
    const size_t li = size_t(lane - '1');
    const bool leaving = n.size() >= 3 && n[n.size() - 3] == 'c';
    const Row& row = leaving ? kLeave[li] : kReturn[li];
    const float a_first = leaving ? angles_.leave_first[li] : angles_.return_first[li];
    const float a_second = leaving ? angles_.leave_second[li] : angles_.return_second[li];
    GameObject& body = game_object();
    Vec3 p = body.local_position();
    auto short_of = [&](float bound) { return row.up ? p.x < bound : p.x > bound; };
    if (short_of(row.first)) {
        p.x = lerp(p.x, row.target, dt * row.rate_first);
        body.set_local_position(p);
        lean(a_first, 3, dt);
    } else if (short_of(row.second)) {
        p.x = lerp(p.x, row.target, dt * row.rate_second);
        body.set_local_position(p);
        lean(a_second, 4, dt);
    } else {
        p.x = row.target;
        body.set_local_position(p);
        lean(0, 4, dt);
    }
}

}  // namespace skv
