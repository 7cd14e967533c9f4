/*
 * Creates one ramp at start and later moves that same object instead of making another. Both paths
 * take a random place, lane and rotation from draw().
 */
#include "track/stunt_ramp.hpp"

#include "progress/operation_names.hpp"
#include "track/pickup_placement.hpp"

namespace skv {

OpTable stunt_prefeb_generator::ops() const {
    static constexpr OpEntry table[] = {
        op<&stunt_prefeb_generator::reset_position>(ops::reset_position)};
    return table;
}

bool stunt_prefeb_generator::draw(Vec3& at, Quat& turn) {
    if (target_generation_points.empty()) return false;
    Random& rnd = world().random();
    // Both ends are included, hence the size minus 1; the empty check above keeps the upper end
    // from becoming -1.
    temp = rnd.range_int(0, int(target_generation_points.size()) - 1);
    position_to_set = target_generation_points[size_t(temp)];
    int lane = rnd.range_int(0, 2);
    z_pos = kLaneOffsets[lane];
    const GameObject* point = position_to_set.get();
    // A listed place may no longer exist. By now `temp`, `position_to_set` and `z_pos` already
    // hold the new draw, although the ramp has not moved.
    if (!point) return false;
    // The lane offset runs across the road at the place's heading.
    at = PickupPlacement::lane_point(*point, z_pos, y_pos_to_add);
    turn = point->rotation();
    world().event("stunt").integer("place", temp).integer("lane", lane + 1);
    return true;
}

void stunt_prefeb_generator::on_start() {
    Vec3 at;
    Quat turn;
    // The template is tested first, so without one no place is drawn and no "stunt" event is sent.
    if (!prefeb_to_generate || !draw(at, turn)) {
        world().log().warning(game_object().name() +
                              ": no ramp template or no place for it; the race has no stunt ramp");
        return;
    }
    GameObject& copy = world().instantiate(prefeb_to_generate, at);
    copy.set_rotation(turn);
    obj_generated = &copy;
}

void stunt_prefeb_generator::reset_position() {
    GameObject* r = obj_generated.get();
    if (!r) return;
    // Comes before the draw, so the ramp is active again at its old place even when no new one can
    // be drawn.
    r->set_active(true);
    Vec3 at;
    Quat turn;
    if (!draw(at, turn)) return;
    r->set_position(at);
    r->set_rotation(turn);
}

}  // namespace skv
