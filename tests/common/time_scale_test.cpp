/*
 * Checks how the game's time scale combines rates, which set a speed, with holds, which stop time.
 * Both are kept under a reason: while a hold is on the value is 0, and the rate beneath it is
 * remembered and may even change until the last hold is released. The first test plays short
 * sequences on a bare TimeScale; the second follows the value through the world's clock and across
 * a scene load.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/time_scale.hpp"
#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

using R = TimeReason;

TEST(TimeScale, RatesAndHoldsEachKeepTheirOwnChange) {
    struct Case {
        const char* name;
        std::function<void(TimeScale&)> steps;
        float value;
        TimeReason reason;
    };
    const Case cases[] = {
        {"new", [](TimeScale&) {}, 1, R::racing},
        {"boost", [](TimeScale& t) { t.set_rate(R::boost); }, 2, R::boost},
        {"slow motion", [](TimeScale& t) { t.set_rate(R::slow_motion); }, 0.5f, R::slow_motion},
        {"a page opening during a boost",
         [](TimeScale& t) {
             t.set_rate(R::boost);
             t.hold(R::tutorial);
         },
         0, R::tutorial},
        {"the page closing gives the boost back",
         [](TimeScale& t) {
             t.set_rate(R::boost);
             t.hold(R::tutorial);
             t.release(R::tutorial);
         },
         2, R::boost},
        {"an effect ending under a page leaves time standing",
         [](TimeScale& t) {
             t.set_rate(R::slow_motion);
             t.hold(R::tutorial);
             // Changes the rate beneath the hold: time stays at 0 and the reason stays with the
             // hold, although the effect itself is over.
             t.set_rate(R::racing);
         },
         0, R::tutorial},
        {"holds stack",
         [](TimeScale& t) {
             t.hold(R::tutorial);
             t.hold(R::pause);
             t.release(R::tutorial);
         },
         0, R::pause},
        {"the race's end outranks a pause",
         [](TimeScale& t) {
             t.hold(R::pause);
             t.hold(R::finished);
         },
         0, R::finished},
        {"a hold given as a rate holds",
         [](TimeScale& t) {
             t.set_rate(R::boost);
             // A reason that stands for a hold is treated as one even when it comes through
             // set_rate(), so the boost does not show.
             t.set_rate(R::failed);
         },
         0, R::failed},
        {"releasing what is not held changes nothing",
         [](TimeScale& t) {
             t.set_rate(R::slow_motion);
             t.release(R::pause);
             t.release(R::boost);
         },
         0.5f, R::slow_motion},
        {"a scene load clears everything",
         [](TimeScale& t) {
             t.set_rate(R::boost);
             t.hold(R::tutorial);
             t.hold(R::failed);
             t.reset();
         },
         1, R::scene_load},
        {"a rate set outright", [](TimeScale& t) { t.set_custom(0.3f); }, 0.3f, R::custom},
        {"a negative rate stands still", [](TimeScale& t) { t.set_custom(-2); }, 0, R::custom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeScale t;
        c.steps(t);
        EXPECT_FLOAT_EQ(t.value(), c.value);
        EXPECT_EQ(t.reason(), c.reason);
        // A value of 0 means held, except for a custom rate: -2 is clamped to 0 and stops time
        // without any hold being on.
        EXPECT_EQ(t.held(), c.value == 0 && c.reason != R::custom);
    }
}

TEST(TimeScale, TheClockStepsByItAndEverySceneLoadPutsItBackToOne) {
    World w;
    w.scenes().add("a", [](World& world) { world.create_object("a"); });
    w.scenes().add("b", [](World& world) { world.create_object("b"); });
    ASSERT_TRUE(w.load_scene_now("a"));
    w.clock().scale().set_rate(R::boost);
    w.step(test::kFrame);
    EXPECT_NEAR(w.clock().delta_time(), 2 * test::kFrame, 1e-6);
    // The hold goes on top of the boost, so the frame's game time must be exactly 0 and not a
    // doubled step.
    w.clock().scale().hold(R::pause);
    w.step(test::kFrame);
    EXPECT_EQ(w.clock().delta_time(), 0);
    EXPECT_TRUE(w.clock().scale().held_by(R::pause));
    // Only asks for the load, which the next step carries out, even though the pause has game time
    // standing still. Both the boost and the pause must be gone afterwards.
    w.load_scene("b");
    w.step(test::kFrame);
    EXPECT_EQ(w.clock().time_scale(), 1);
    EXPECT_EQ(w.clock().scale().reason(), R::scene_load);
    EXPECT_FALSE(w.clock().scale().held());
}

}  // namespace
}  // namespace skv
