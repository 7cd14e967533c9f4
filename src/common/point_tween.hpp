#pragma once
// A tween that moves an object to one point, with operations called by name every frame and
// on arrival.

#include <string>
#include <string_view>

#include "common/handle.hpp"
#include "common/math.hpp"
#include "common/path_tween.hpp"

namespace skv {

class GameObject;

struct PointOptions {
    bool speed_based = true;       // `value` is a speed in units per second, else a duration
    Ease ease = Ease::linear;      // shapes the way from the start to the point
    bool orient = false;           // turns the object toward its direction of travel
    float turn_time = 0;           // seconds the turn takes (0: at once)
    std::string_view on_update;    // called on the object every frame of the move ("" none)
    std::string_view on_complete;  // called on the object when the point is reached ("" none)
};

class PointTween {
  public:
    enum class Result { moving, arrived, gone };

    // The move starts from where the object stands when it first advances.
    void build(Handle<GameObject> target, Vec3 to, const PointOptions& o, float value);

    void play() { playing_ = true; }
    void pause() { playing_ = false; }
    bool is_playing() const { return playing_; }
    bool is_complete() const { return complete_; }
    void set_time_scale(float s) { time_scale_ = s > 0 ? s : 0; }
    float time_scale() const { return time_scale_; }

    // Advances by scaled frame time and moves the target.
    Result advance(float dt);

    GameObject* target() const { return target_.get(); }
    Vec3 destination() const { return to_; }
    float duration() const { return duration_; }
    const std::string& on_update() const { return on_update_; }
    const std::string& on_complete() const { return on_complete_; }

  private:
    void begin(GameObject& t);

    Handle<GameObject> target_;
    Vec3 from_, to_;
    Vec3 euler_from_, euler_to_;
    Ease ease_ = Ease::linear;
    bool speed_based_ = true, orient_ = false, turns_ = false;
    float value_ = 1, duration_ = 0, turn_time_ = 0;
    float elapsed_ = 0, time_scale_ = 1;
    bool begun_ = false, playing_ = false, complete_ = false;
    // Names are kept as copies; names of up to 15 characters need no heap.
    std::string on_update_, on_complete_;
};

}  // namespace skv
