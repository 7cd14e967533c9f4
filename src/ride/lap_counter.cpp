/*
 * Counts a lap when the player's path over one frame comes within kLineRadius of the line marker,
 * then ignores the line until Revert_flag clears flag. count_lap raises speeds and fuel use, picks
 * the announcement and schedules Revert_flag, which swaps the finish lane in for the last lap.
 * Past the last lap it calls Revert_flag at once, and that ends the race and switches this object
 * off.
 */
#include "ride/lap_counter.hpp"

#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "ride/fuel_tank.hpp"
#include "ride/label_number.hpp"
#include "ride/lane_difficulty.hpp"
#include "ride/sound_clips.hpp"
#include "ride/speed_and_lean.hpp"

namespace skv {

namespace {

// Distance from p to the segment a-b.
float segment_distance(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len = ab.length_sq();
    // The clamp keeps the nearest point between a and b; a segment of no length, as on the first
    // frame, uses a and avoids dividing by zero.
    float t = len > 1e-12f ? clamp01(dot(p - a, ab) / len) : 0.0f;
    return distance(p, a + ab * t);
}

player_speed_and_bend* bike_controller(World& w) {
    GameObject* p = w.find_with_tag("Player");
    return p ? p->get_component<player_speed_and_bend>() : nullptr;
}

}  // namespace

OpTable lap_complete::ops() const {
    static constexpr OpEntry table[] = {op<&lap_complete::Revert_flag>(ops::Revert_flag)};
    return table;
}

void lap_complete::awake() {
    Laps_covered = 1;
    flag = false;
    level_num_sound = world().find_with_tag("Sound");
    auto& lanes = global_variable_during_play_mode::values(world());
    lanes.lane_1_diff = lane_1_start;
    lanes.lane_2_diff = lane_2_start;
    lanes.lane_3_diff = lane_3_start;
    if (GameObject* f = finish_lane.get()) f->set_active(false);
    if (GameObject* c = continue_lane.get()) c->set_active(true);
}

void lap_complete::update() {
    GameObject* p = player.get();
    GameObject* cube = lap_complete_cube.get();
    if (!p || !cube) return;
    // The whole way moved this frame is tested, so that a long frame cannot jump the zone.
    Vec3 now = p->position();
    Vec3 before = has_last_ ? last_position_ : now;
    last_position_ = now;
    has_last_ = true;
    // Moving straight from 30 before the marker to 30 past it gives distance 0 and counts, though
    // both ends lie outside the radius of 10.
    if (flag || segment_distance(cube->position(), before, now) >= kLineRadius) return;
    count_lap();
}

void lap_complete::count_lap() {
    World& w = world();
    player_speed_and_bend* psb = bike_controller(w);
    if (psb) {
        psb->straight_speed += inc_in_speed;
        psb->turn_speed += 15;
        if (GameObject* parent = psb->game_object().parent())
            if (auto* f = parent->get_component<fueling>()) f->fuel_consuption += consuption;
    }
    flag = true;
    Laps_covered += 1;
    // With total_Laps 3, the count going to 2 plays another_lap, to 3 last_lap and to 4 finish.
    int clip = Laps_covered < total_Laps    ? race_clip::commentary::another_lap
               : Laps_covered == total_Laps ? race_clip::commentary::last_lap
                                            : race_clip::commentary::finish;
    if (GameObject* s = level_num_sound.get())
        s->send_message(ops::play_game_play_commentry, OpArg{clip});
    if (Laps_covered > total_Laps) {
        Revert_flag();
        return;
    }
    if (GameObject* t = lap_text.get()) show_number(t->get_component<UiText>(), Laps_covered);
    global_variable_during_play_mode::update_lane_diff(w, lane_1_decrease, lane_2_decrease,
                                                       lane_3_decrease);
    if (psb) psb->lap_complete_animate_cam_follow();
    // The three seconds give the bike time to leave the zone, where flag alone stops a second
    // count.
    invoke(ops::Revert_flag, 3);
}

void lap_complete::Revert_flag() {
    flag = false;
    if (Laps_covered > total_Laps) {
        if (auto* psb = bike_controller(world())) psb->lap_complete();
        game_object().set_active(false);
    } else if (Laps_covered == total_Laps) {
        if (GameObject* f = finish_lane.get()) f->set_active(true);
        if (GameObject* c = continue_lane.get()) c->set_active(false);
    }
}

}  // namespace skv
