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

  protected:
    // Looks up the carrier's mover and returns the lane digit's character code.
    int begin();
    // One frame of steering for the lane whose digit has the code `lane`.
    void steer(int lane);

    Handle<GameObject> way_point;
    Handle<iMove> im;

  private:
    void lean(float angle, float rate, float dt);
    const Angles& angles_;
};

}  // namespace skv
