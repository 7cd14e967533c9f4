#pragma once
// The lap line: counts laps by distance, makes each lap faster and thirstier, lowers the lane
// difficulty values and ends the race after the last lap.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/math.hpp"
#include "ride/step_order.hpp"

namespace skv {

class lap_complete : public Component {
  public:
    // Radius of the lap line's zone.
    static constexpr float kLineRadius = 10;

    // Settings.
    Handle<GameObject> lap_complete_cube;  // the lap line marker
    Handle<GameObject> player;             // the object whose position is tested
    Handle<GameObject> lap_text;           // carries the lap number label
    int total_Laps = 3;
    int inc_in_speed = 10;
    float consuption = 0.001f;
    int lane_1_start = 5, lane_2_start = 6, lane_3_start = 9;
    int lane_1_decrease = 1, lane_2_decrease = 1, lane_3_decrease = 1;
    Handle<GameObject> finish_lane, continue_lane;

    // State.
    int Laps_covered = 1;  // the lap now being driven
    bool flag = false;     // set for 3 seconds after a count

    void Revert_flag();

    void awake() override;
    void update() override;
    int update_order() const override { return step_order::laps; }
    OpTable ops() const override;

  private:
    void count_lap();

    Handle<GameObject> level_num_sound;
    Vec3 last_position_;
    bool has_last_ = false;
};

}  // namespace skv
