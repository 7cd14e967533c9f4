/*
 * Combines one running rate with a set of hold bits. While a bit is set the scale reads 0, but the
 * rate underneath is kept: boost with a pause reads 0, then 2 once the pause is released.
 */
#include "common/time_scale.hpp"

namespace skv {

void TimeScale::set_rate(TimeReason why) {
    if (is_hold(why)) {
        hold(why);
        return;
    }
    rate_ = why;
}

void TimeScale::set_custom(float value) {
    rate_ = TimeReason::custom;
    // Negative values and NaN fail the comparison and become 0, so time cannot run backwards.
    custom_ = value > 0 ? value : 0;
}

void TimeScale::hold(TimeReason why) {
    // A hold is a bit, not a count: holding pause twice still ends with one release. For pause the
    // bit is 1 << (6 - 5) = 2.
    if (is_hold(why)) holds_ |= bit(why);
}

void TimeScale::release(TimeReason why) {
    if (is_hold(why)) holds_ &= uint8_t(~bit(why));
}

void TimeScale::reset() {
    holds_ = 0;
    rate_ = TimeReason::scene_load;
}

bool TimeScale::held_by(TimeReason why) const {
    return is_hold(why) && (holds_ & bit(why)) != 0;
}

float TimeScale::value() const {
    if (holds_) return 0;
    switch (rate_) {
        case TimeReason::boost:
            return 2;
        case TimeReason::slow_motion:
            return 0.5f;
        case TimeReason::custom:
            return custom_;
        // The racing and scene_load rates both end up here.
        default:
            return 1;
    }
}

TimeReason TimeScale::reason() const {
    for (TimeReason r :
         {TimeReason::failed, TimeReason::finished, TimeReason::pause, TimeReason::tutorial})
        if (held_by(r)) return r;
    return rate_;
}

std::string_view TimeScale::name(TimeReason why) {
    switch (why) {
        case TimeReason::racing:
            return "racing";
        case TimeReason::boost:
            return "boost";
        case TimeReason::slow_motion:
            return "slow_motion";
        case TimeReason::scene_load:
            return "scene_load";
        case TimeReason::custom:
            return "custom";
        case TimeReason::tutorial:
            return "tutorial";
        case TimeReason::pause:
            return "pause";
        case TimeReason::failed:
            return "failed";
        case TimeReason::finished:
            return "finished";
    }
    return "racing";
}

}  // namespace skv
