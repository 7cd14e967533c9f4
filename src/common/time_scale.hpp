#pragma once
// The one owner of the game's time scale: every change names its reason, so that the race can
// ask why time stands or runs as it does.

#include <cstdint>
#include <string_view>

namespace skv {

enum class TimeReason : uint8_t {
    // Rates: time runs.
    racing,       // 1
    boost,        // 2
    slow_motion,  // 0.5
    scene_load,   // 1, set by every scene change
    custom,       // a rate set outright by a test or a tool
    // Holds: time stands while any of them is held.
    tutorial,
    pause,
    failed,
    finished,
};

class TimeScale {
  public:
    // The running rate; a hold reason given here holds instead.
    void set_rate(TimeReason why);
    // A rate set outright (reason custom), for tests and tools.
    void set_custom(float value);
    // Holds stack: time stands until every one of them is released, then the rate holds again.
    void hold(TimeReason why);
    void release(TimeReason why);
    // A scene change: every hold released, the rate back to 1.
    void reset();

    float value() const;
    // The reason for the present value: the strongest hold (failed, finished, pause, tutorial),
    // else the rate's reason.
    TimeReason reason() const;
    TimeReason rate_reason() const { return rate_; }
    bool held() const { return holds_ != 0; }
    bool held_by(TimeReason why) const;

    static bool is_hold(TimeReason why) { return why >= TimeReason::tutorial; }
    static std::string_view name(TimeReason why);

  private:
    static uint8_t bit(TimeReason why) {
        return uint8_t(1u << (unsigned(why) - unsigned(TimeReason::tutorial)));
    }

    TimeReason rate_ = TimeReason::racing;
    float custom_ = 1;
    uint8_t holds_ = 0;
};

}  // namespace skv
