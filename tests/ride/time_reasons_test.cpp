/*
 * Runs a TimeScale through short scripts of rates and holds, then compares its value, the reason
 * time runs as it does and the reason for the rate underneath. A hold forces the value to 0 and
 * names the reason, while the rate is kept below it and comes back on release. A second test pins
 * the reason names and the numbers of the holds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "ride/time_reasons.hpp"

namespace skv {
namespace {

using R = TimeReason;

TEST(TimeReasons, TheStrongestHoldElseTheRateNamesTheReason) {
    struct Case {
        const char* name;
        std::function<void(TimeScale&)> steps;
        float value;
        // From time_reason: the strongest hold if there is one, otherwise the same as the rate.
        TimeReason reason;
        // From rate_reason, which looks past the holds: a pause with no rate set still reads
        // racing.
        TimeReason rate;
    };
    const Case cases[] = {
        {"new", [](TimeScale&) {}, 1, R::racing, R::racing},
        {"boost", [](TimeScale& t) { t.set_rate(time_rate::boost); }, 2, R::boost, R::boost},
        {"slow motion", [](TimeScale& t) { t.set_rate(time_rate::slow_motion); }, 0.5f,
         R::slow_motion, R::slow_motion},
        {"a page opening during a boost",
         [](TimeScale& t) {
             t.set_rate(time_rate::boost);
             t.hold(time_hold::tutorial);
         },
         0, R::tutorial, R::boost},
        {"the page closing gives the boost back",
         [](TimeScale& t) {
             t.set_rate(time_rate::boost);
             t.hold(time_hold::tutorial);
             t.release(time_hold::tutorial);
         },
         2, R::boost, R::boost},
        {"an effect ending under a page leaves time standing",
         [](TimeScale& t) {
             t.set_rate(time_rate::slow_motion);
             t.hold(time_hold::tutorial);
             // The rate changes under the hold, so the value stays 0 and the rate's reason alone
             // moves on, from slow_motion to racing.
             t.set_rate(time_rate::racing);
         },
         0, R::tutorial, R::racing},
        {"a pause outranks a page",
         [](TimeScale& t) {
             t.hold(time_hold::tutorial);
             t.hold(time_hold::pause);
         },
         0, R::pause, R::racing},
        {"the race's end outranks a pause",
         [](TimeScale& t) {
             // With the rows around it this gives the order failed, finished, pause, tutorial,
             // strongest first.
             t.hold(time_hold::pause);
             t.hold(time_hold::finished);
         },
         0, R::finished, R::racing},
        {"a failure outranks the finish",
         [](TimeScale& t) {
             t.hold(time_hold::finished);
             t.hold(time_hold::failed);
         },
         0, R::failed, R::racing},
        {"a scene load", [](TimeScale& t) { t.reset(); }, 1, R::scene_load, R::scene_load},
        {"a rate set outright", [](TimeScale& t) { t.set_custom(0.3f); }, 0.3f, R::custom,
         R::custom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scale for each row, so that no hold or rate carries over into the next.
        TimeScale t;
        c.steps(t);
        EXPECT_FLOAT_EQ(t.value(), c.value);
        EXPECT_EQ(time_reason(t), c.reason);
        EXPECT_EQ(rate_reason(t), c.rate);
    }
}

TEST(TimeReasons, EveryReasonHasItsNameAndEveryHoldItsOwnBit) {
    const std::pair<TimeReason, std::string_view> names[] = {
        {R::racing, "racing"},         {R::boost, "boost"},   {R::slow_motion, "slow_motion"},
        {R::scene_load, "scene_load"}, {R::custom, "custom"}, {R::tutorial, "tutorial"},
        {R::pause, "pause"},           {R::failed, "failed"}, {R::finished, "finished"},
    };
    for (const auto& [why, name] : names) EXPECT_EQ(time_reason_name(why), name);
    uint32_t bits = 0;
    for (unsigned h :
         {time_hold::tutorial, time_hold::pause, time_hold::failed, time_hold::finished}) {
        // Has to stop the test, because the number is used as a shift count in the next lines.
        ASSERT_LT(h, TimeScale::max_holds);
        EXPECT_EQ(bits & (uint32_t(1) << h), 0u) << h;
        bits |= uint32_t(1) << h;
    }
}

}  // namespace
}  // namespace skv
