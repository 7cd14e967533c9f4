#pragma once
// The steering shared by the two rider kinds of traffic: lean in turns, slide across to a
// neighbouring lane and back at marked waypoints.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "ride/lane_spacing.hpp"
#include "ride/step_order.hpp"

namespace skv {

class iMove;

class TrafficLean : public Component {
  public:
    // The lean angles (degrees) of one rider kind.
    struct Angles {
        float right_turn, left_turn;
        // Per lane (1 to 3): leaving and returning, first and second phase.
        float leave_first[3], leave_second[3];
        float return_first[3], return_second[3];
    };
    static constexpr float kLaneOffset[3] = {-kLaneSpacing, 0.0f, kLaneSpacing};

    explicit TrafficLean(const Angles& a) : angles_(a) {}

    Handle<GameObject> imove_to_follow;  // the carrier

    int update_order() const override { return step_order::traffic; }

    // One lane change: while x is short of `first` (beyond it when moving down) it moves at
    // `rate_first`, then while short of `second` at `rate_second`, then it snaps to `target`.
    struct Row {
        bool up;  // moving toward +x
        float first, second, target, rate_first, rate_second;
    };

  protected:
    // Looks up the carrier's mover and returns the lane digit's character code.
    int begin();
    // One frame of steering for the lane whose digit has the code `lane`.
    void steer(int lane);

    Handle<GameObject> way_point;
    Handle<iMove> im;

  private:
    void lean(float angle, float rate, float dt);
    // Moves x one frame along `row`, leaning at the phase's angle when `leans`.
    void slide(const Row& row, float dt, float a_first, float a_second, bool leans);
    const Angles& angles_;
};

}  // namespace skv
