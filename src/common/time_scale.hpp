#pragma once
// The one owner of the game's time scale: a running rate with its owner's id, and holds that
// stop time while any of them is held.

#include <cstdint>

namespace skv {

// A running rate: the value time runs at and the id its owner gives it (the scale only keeps
// the id, so that the owner can ask which of its rates runs).
struct TimeRate {
    uint8_t id = 0;
    float value = 1;
};

class TimeScale {
  public:
    // The rate ids the scale sets itself; an owner gives its own rates the others. A new scale
    // runs at 1 with start_rate, a scene load sets 1 with scene_load_rate, and a rate set
    // outright by value has custom_rate.
    static constexpr uint8_t start_rate = 0;
    static constexpr uint8_t scene_load_rate = 3;
    static constexpr uint8_t custom_rate = 4;
    // Holds are the bits 0 to max_holds - 1 of a bit set.
    static constexpr unsigned max_holds = 32;

    // The running rate; a negative value stands still.
    void set_rate(TimeRate rate);
    // A rate set outright (id custom_rate), for tests and tools.
    void set_custom(float value);
    // Holds stack: time stands until every one of them is released, then the rate runs again.
    // A hold number outside the bit set is ignored.
    void hold(unsigned hold);
    void release(unsigned hold);
    // A scene change: every hold released, the rate back to 1.
    void reset();

    // 0 while anything is held, else the rate's value.
    float value() const;
    uint8_t rate_id() const { return rate_.id; }
    float rate_value() const { return rate_.value; }
    bool held() const { return holds_ != 0; }
    bool held_by(unsigned hold) const;
    // The holds held, hold n as bit n.
    uint32_t holds() const { return holds_; }

  private:
    static uint32_t bit(unsigned hold) { return hold < max_holds ? uint32_t(1) << hold : 0; }

    TimeRate rate_{start_rate, 1};
    uint32_t holds_ = 0;
};

}  // namespace skv
