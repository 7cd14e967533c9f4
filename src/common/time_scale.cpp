/*
 * Keeps the rate apart from the hold bits, so a rate set during a hold takes effect at the last
 * release.
 */
#include "common/time_scale.hpp"

namespace skv {

void TimeScale::set_rate(TimeRate rate) {
    rate_.id = rate.id;
    // A NaN fails the comparison, so it becomes 0 too.
    rate_.value = rate.value > 0 ? rate.value : 0;
}

void TimeScale::set_custom(float value) {
    set_rate({custom_rate, value});
}

void TimeScale::hold(unsigned hold) {
    holds_ |= bit(hold);
}

void TimeScale::release(unsigned hold) {
    holds_ &= ~bit(hold);
}

void TimeScale::reset() {
    holds_ = 0;
    rate_ = {scene_load_rate, 1};
}

bool TimeScale::held_by(unsigned hold) const {
    return (holds_ & bit(hold)) != 0;
}

float TimeScale::value() const {
    return holds_ ? 0 : rate_.value;
}

}  // namespace skv
