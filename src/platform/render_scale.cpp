/*
 * Holds the resolution scale, either fixed or chosen from a table of steps by measured frame
 * times. In automatic mode frame averages windows of frames and calls step_to, which starts a new
 * measurement; a hold time keeps the scale from swinging up and down.
 */
#include "platform/render_scale.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace skv {

RenderScale RenderScale::fixed(float scale) {
    RenderScale r;
    r.fixed_ = std::clamp(scale, kMin, kMax);
    return r;
}

RenderScale RenderScale::automatic() {
    RenderScale r;
    r.auto_ = true;
    r.step_ = 0;
    r.settle_ = kSettle;
    return r;
}

RenderScale RenderScale::from_setting(float setting, bool software_rasteriser) {
    if (setting == kAuto || (setting == kByDriver && software_rasteriser)) return automatic();
    if (setting == kByDriver) return fixed(1);
    return fixed(setting);
}

bool RenderScale::software_rasteriser(std::string_view gl_renderer) {
    std::string s(gl_renderer);
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software", "lavapipe"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

void RenderScale::step_to(size_t step) {
    // Compared before step_ is overwritten.
    went_up_ = step > step_;
    step_ = step;
    ++changes_;
    settle_ = kSettle;
    counted_ = 0;
    sum_ = 0;
    if (went_up_) since_up_ = 0;
}

void RenderScale::frame(double seconds) {
    if (!auto_ || !(seconds > 0)) return;
    // Counted ahead of the stall and settling checks, so these timers also advance on frames that
    // are not measured.
    since_up_ += seconds;
    hold_ = std::max(hold_ - seconds, 0.0);
    if (went_up_ && since_up_ >= kShortLived) next_hold_ = kFirstHold;  // the step up held
    if (seconds > kStall) return;
    if (settle_ > 0) {
        --settle_;
        return;
    }
    sum_ += seconds;
    if (++counted_ < kWindow) return;
    const double mean = sum_ / counted_;
    counted_ = 0;
    sum_ = 0;
    if (mean * kFloorFps > 1.0) {
        if (step_ == 0) return;
        // A step up taken back soon: the next one waits longer.
        if (went_up_ && since_up_ < kShortLived) {
            // Quick reversals in a row wait 2, 4, 8 seconds and so on up to 64, until a step up
            // lasts 10 seconds.
            hold_ = next_hold_;
            next_hold_ = std::min(next_hold_ * 2, kMaxHold);
        } else {
            hold_ = kFirstHold;
        }
        step_to(step_ - 1);
        return;
    }
    if (step_ + 1 >= kSteps.size() || hold_ > 0) return;
    // Pixels grow with the square of the scale: from 0.5 to 0.625 that is 1.25 * 1.25 = 1.5625, so
    // the mean may be at most about 5.3 ms.
    const double grow = double(kSteps[step_ + 1]) / double(kSteps[step_]);
    if (mean * grow * grow * kRoomFps <= 1.0) step_to(step_ + 1);
}

}  // namespace skv
