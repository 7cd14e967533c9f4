#pragma once
// The light rider's steering: leans and lane changes at the light angles.

#include "track/traffic_lean.hpp"

namespace skv {

class Show_turning_harlay : public TrafficLean {
  public:
    static constexpr Angles kAngles = {335,           25,           {335, 335, 25}, {350, 350, 10},
                                       {25, 25, 335}, {10, 10, 350}};
    Show_turning_harlay() : TrafficLean(kAngles) {}

    void on_start() override;
    void update() override;
    int lane_code() const { return int(lane_num); }

  private:
    char16_t lane_num = 0;  // the lane digit's character code
};

}  // namespace skv
