#pragma once
// Game time derived from the real frame steps the world is given.

#include "common/time_scale.hpp"

namespace skv {

class Clock {
  public:
    // Longest real step taken in one frame, so that a stall is not a teleport.
    static constexpr double kMaxStep = 0.1;

    void begin_frame(double real_dt);
    // A scene change puts the time scale back to 1.
    void reset_scale() { scale_.reset(); }

    // The time scale's owner: rates and holds, each with its reason.
    TimeScale& scale() { return scale_; }
    const TimeScale& scale() const { return scale_; }
    float time_scale() const { return scale_.value(); }
    // A rate set outright, for tests and tools; game code names its reason through scale().
    void set_time_scale(float s) { scale_.set_custom(s); }
    // Scaled and unscaled time of the current frame.
    float delta_time() const { return float(delta_); }
    float unscaled_delta_time() const { return float(unscaled_delta_); }
    // Scaled game clock: the sum of scaled frame times.
    double time() const { return time_; }
    // The world's own sum of unscaled steps.
    double real_time_since_startup() const { return real_time_; }
    long frame_count() const { return frames_; }

  private:
    TimeScale scale_;
    double delta_ = 0, unscaled_delta_ = 0, time_ = 0, real_time_ = 0;
    long frames_ = 0;
};

}  // namespace skv
