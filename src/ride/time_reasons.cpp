/*
 * Reduces a time scale to the one reason that explains its present value, asking the holds before
 * the rate, and maps reasons to fixed text names.
 */
#include "ride/time_reasons.hpp"

namespace skv {

TimeReason time_reason(const TimeScale& scale) {
    // The order of this list is the priority, not the order of the enum: with pause and failed
    // both held, the answer is failed.
    for (TimeReason r : {TimeReason::failed, TimeReason::finished, TimeReason::pause,
                         TimeReason::tutorial, TimeReason::full_screen_ad})
        if (scale.held_by(time_hold::of(r))) return r;
    return rate_reason(scale);
}

std::string_view time_reason_name(TimeReason why) {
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
        case TimeReason::full_screen_ad:
            return "full_screen_ad";
    }
    // Reached only by a value that matches no enumerator, which the cast in rate_reason does not
    // rule out.
    return "racing";
}

}  // namespace skv
