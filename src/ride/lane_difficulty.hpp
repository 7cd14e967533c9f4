#pragma once
// The lane difficulty values shared by a whole run: traffic placement offsets per lane.

#include "common/component.hpp"

namespace skv {

class World;

class global_variable_during_play_mode : public Component {
  public:
    // One copy per world (per run), kept across scene loads.
    struct lanes {
        int lane_1_diff = 0;
        int lane_2_diff = 0;
        int lane_3_diff = 0;
    };
    static lanes& values(World& w);
    static void reset(World& w);
    static void update_lane_diff(World& w, int ist, int sec, int trd);

    // Operations on the shared values, for callers that hold the component.
    void reset();
    void update_lane_diff(int ist, int sec, int trd);

    OpTable ops() const override;
};

}  // namespace skv
