/*
 * Advances scaled and unscaled clocks by one clamped step; a 0.5 s stall counts as 0.1.
 */
#include "common/clock.hpp"

#include <algorithm>

namespace skv {

void Clock::begin_frame(double real_dt) {
    real_dt = std::clamp(real_dt, 0.0, kMaxStep);
    unscaled_delta_ = real_dt;
    delta_ = real_dt * double(scale_.value());
    time_ += delta_;
    real_time_ += real_dt;
    ++frames_;
}

}  // namespace skv
