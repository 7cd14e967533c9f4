#pragma once
// The heavy rider's steering: leans and lane changes at the heavy angles.

#include "track/traffic_lean.hpp"

namespace skv {

class Show_turning_heavy : public TrafficLean {
  public:
    static constexpr Angles kAngles = {315,           45,           {315, 315, 35}, {335, 335, 25},
                                       {35, 35, 325}, {25, 25, 335}};
    Show_turning_heavy() : TrafficLean(kAngles) {}

    void on_start() override;
    void update() override;
    int lane_code() const { return int(lane_num); }

  private:
    int lane_num = 0;  // the lane digit's character code
};

}  // namespace skv
