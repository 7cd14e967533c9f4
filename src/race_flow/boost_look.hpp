#pragma once
// Makes a boost feel fast: the camera's view widens and speed streaks run down the edges.

#include <array>

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class Camera;

class boost_look : public Component {
  public:
    static constexpr float kBoostFov = 78;       // degrees
    static constexpr float kEase = 5;            // per second of real time
    static constexpr float kStreakSpeed = 2600;  // reference pixels per second
    static constexpr float kStreakSpan = 900;    // a streak starts over after this fall

    Handle<Camera> camera;
    Handle<GameObject> streaks;  // its children run down while a boost lasts

    void on_start() override;
    void update() override;
    bool boosting() const { return boosting_; }

  private:
    float base_fov_ = 60;
    bool boosting_ = false;
    std::array<float, 8> start_y_{};
};

}  // namespace skv
