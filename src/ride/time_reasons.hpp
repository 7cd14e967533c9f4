#pragma once
// Why the race's time runs or stands: its rates and holds of the time scale, and their names.

#include <cstdint>
#include <string_view>

#include "common/time_scale.hpp"

namespace skv {

enum class TimeReason : uint8_t {
    // Rates: time runs.
    racing = TimeScale::start_rate,           // 1
    boost,                                    // 2
    slow_motion,                              // 0.5
    scene_load = TimeScale::scene_load_rate,  // 1, set by every scene change
    custom = TimeScale::custom_rate,          // a rate set outright by a test or a tool
    // Holds: time stands while any of them is held.
    tutorial,
    pause,
    failed,
    finished,
    full_screen_ad,  // an ad covers the intro
};
static_assert(unsigned(TimeReason::slow_motion) + 1 == TimeScale::scene_load_rate);

// The race's rates as the time scale takes them.
namespace time_rate {
inline constexpr TimeRate racing{uint8_t(TimeReason::racing), 1};
inline constexpr TimeRate boost{uint8_t(TimeReason::boost), 2};
inline constexpr TimeRate slow_motion{uint8_t(TimeReason::slow_motion), 0.5f};
}  // namespace time_rate

// The race's holds as hold numbers of the time scale.
namespace time_hold {
constexpr unsigned of(TimeReason why) {
    return unsigned(why) - unsigned(TimeReason::tutorial);
}
inline constexpr unsigned tutorial = of(TimeReason::tutorial);
inline constexpr unsigned pause = of(TimeReason::pause);
inline constexpr unsigned failed = of(TimeReason::failed);
inline constexpr unsigned finished = of(TimeReason::finished);
inline constexpr unsigned full_screen_ad = of(TimeReason::full_screen_ad);
}  // namespace time_hold

// The reason for the scale's present value: the strongest hold (failed, finished, pause,
// tutorial, full-screen ad), else the rate's reason.
TimeReason time_reason(const TimeScale& scale);
inline TimeReason rate_reason(const TimeScale& scale) {
    return TimeReason(scale.rate_id());
}
std::string_view time_reason_name(TimeReason why);

}  // namespace skv
