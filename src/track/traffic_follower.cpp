/*
 * Eases a traffic vehicle toward its carrier frame by frame and, after a delay, moves the pair to
 * a new place on the path. The delayed step takes the reference mover's index plus the lane's
 * offset, lets the lane's gap keeper shift it, and restarts the carrier's mover from there. That
 * mover is looked up once at start; without it the jump does nothing.
 */
#include "track/traffic_follower.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "ride/lane_difficulty.hpp"
#include "ride/path_mover.hpp"
#include "track/traffic_dresser.hpp"
#include "track/traffic_mover.hpp"
#include "track/traffic_spacing.hpp"

namespace skv {

OpTable follow_imove_obj::ops() const {
    static constexpr OpEntry table[] = {
        op<&follow_imove_obj::set_imove_obj_forwrd>(ops::set_imove_obj_forwrd),
        op<&follow_imove_obj::invoked_set>(ops::invoked_set),
    };
    return table;
}

void follow_imove_obj::on_start() {
    GameObject* carrier = imove_to_follow.get();
    im = Handle<iMove>(carrier ? carrier->get_component<iMove>() : nullptr);
}

void follow_imove_obj::update() {
    GameObject* target = imove_to_follow.get();
    if (!target) return;
    GameObject& self = game_object();
    const float dt = world().clock().delta_time();
    if (dt <= 0) return;  // nothing trails while game time stands
    Vec3 e = self.euler();
    Vec3 te = target->euler();
    // A frame of 0.02 s closes 4 percent of the angle left, and 6 percent of the distance below,
    // so the vehicle lags a little behind its carrier.
    for (int a = 0; a < 3; ++a) e[a] = lerp_angle(e[a], te[a], 2 * dt);
    self.set_euler(e);
    Vec3 p = self.position();
    Vec3 tp = target->position();
    for (int a = 0; a < 3; ++a) p[a] = lerp(p[a], tp[a], 3 * dt);
    self.set_position(p);
}

void follow_imove_obj::set_imove_obj_forwrd() {
    invoke(ops::invoked_set, 2);
}

void follow_imove_obj::invoked_set() {
    iMove* mover = im.get();
    GameObject* carrier = imove_to_follow.get();
    if (!mover || !carrier) return;
    mover->Stop();
    int base = 0;
    if (GameObject* ref = current_pos_gameobj.get()) {
        if (const iMove* r = ref->get_component<iMove>())
            base = r->currentPoint;
        else if (const hoMove* h = ref->get_component<hoMove>())
            base = h->currentPoint;
    }
    const auto& lanes = global_variable_during_play_mode::values(world());
    const int offset = track_num == 1   ? lanes.lane_1_diff
                       : track_num == 2 ? lanes.lane_2_diff
                                        : lanes.lane_3_diff;
    int length = waypoints_length;
    if (length <= 0)
        length = int(mover->pathContainer ? mover->pathContainer->waypoints.size() : 0);
    // A lowered offset can make the sum negative: it wraps round to a waypoint behind the end.
    const int at = base + offset;
    // With 40 waypoints, base 5 and offset -8 the sum is -3, which becomes 37. An empty path gives
    // 0 instead of a division by zero.
    mover->currentPoint = length > 0 ? ((at % length) + length) % length : 0;
    if (const traffic_gap* gap = lane_gap.get())
        mover->currentPoint = gap->clear_point(mover->currentPoint, mover);
    // start() does nothing while the running flag is set, so it needs the Stop() above, and it
    // reads the index, which must be final by now.
    mover->start();
    if (Select_bike* dresser = game_object().get_component<Select_bike>()) dresser->dress();
    GameObject& self = game_object();
    // Set after the restart, so the vehicle takes the carrier's new place at once instead of
    // easing across the whole jump.
    self.set_position(carrier->position());
    self.set_rotation(carrier->rotation());
}

}  // namespace skv
