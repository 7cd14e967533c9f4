#pragma once
// Keeps the vehicles of one lane apart: a carrier closing on the one ahead slows to its pace.

#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "ride/step_order.hpp"

namespace skv {

class iMove;

class traffic_gap : public Component {
  public:
    static constexpr float kLength = 9;      // a vehicle's length, with its light rider's tail
    static constexpr float kMargin = 7;      // kept free beyond it
    static constexpr float kSlowest = 0.5f;  // the least share of the leader's pace

    // Settings: the carriers of the lane's vehicles and the vehicles trailing them.
    std::vector<Handle<iMove>> carriers;
    std::vector<Handle<GameObject>> vehicles;

    // The waypoint nearest to `point` (the same one or a few later, else one or two earlier) whose
    // place is clear of every carrier but `self` and of the vehicles trailing them; `point` itself
    // when none is.
    int clear_point(int point, const iMove* self) const;

    // Distance along the path from `a` to the carrier ahead of it, for tests and tools.
    float gap_ahead(const iMove& a) const;

    void on_start() override;
    void update() override;
    int update_order() const override { return step_order::traffic; }

  private:
    float along(const iMove& m) const;
    float along_point(int point) const;
    float ahead(float from, float to) const;
    void measure();

    std::vector<float> at_;  // path distance of each waypoint from waypoint 0
    float length_ = 0;       // the whole path, back round to waypoint 0
    std::vector<float> scale_;
};

}  // namespace skv
