/*
 * Checks how a rate and a set of numbered holds combine into the factor that time runs by. A table
 * of steps is run on a bare TimeScale, and the value, the rate's id and the hold bits are compared
 * afterwards. Rate and holds are kept apart, so the value is 0 under a hold and the rate shows
 * again after the last release. A second test drives the scale through a World's clock, where a
 * scene load resets it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/time_scale.hpp"
#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

// The ids 7, 8 and 9 differ so that rate_id() tells which rate was set last, even while a hold
// keeps the value at 0.
constexpr TimeRate kFast{7, 2};
constexpr TimeRate kSlow{8, 0.5f};
constexpr TimeRate kOne{9, 1};

TEST(TimeScale, RatesAndHoldsEachKeepTheirOwnChange) {
    struct Case {
        const char* name;
        std::function<void(TimeScale&)> steps;
        float value;
        uint8_t rate_id;
        // One bit per hold number: holding 1 gives 0b10, holding 2 gives 0b100.
        uint32_t holds;
    };
    const Case cases[] = {
        {"new", [](TimeScale&) {}, 1, TimeScale::start_rate, 0},
        {"a fast rate", [](TimeScale& t) { t.set_rate(kFast); }, 2, 7, 0},
        {"a slow rate", [](TimeScale& t) { t.set_rate(kSlow); }, 0.5f, 8, 0},
        {"a hold during a fast rate",
         [](TimeScale& t) {
             t.set_rate(kFast);
             t.hold(0);
         },
         0, 7, 0b1},
        {"the release gives the rate back",
         [](TimeScale& t) {
             t.set_rate(kFast);
             t.hold(0);
             t.release(0);
         },
         2, 7, 0},
        {"a rate set under a hold leaves time standing",
         [](TimeScale& t) {
             t.set_rate(kSlow);
             t.hold(0);
             // The id moves to 9 while the value stays 0: the new rate is stored without ending
             // the hold.
             t.set_rate(kOne);
         },
         0, 9, 0b1},
        {"holds stack",
         [](TimeScale& t) {
             t.hold(0);
             t.hold(1);
             // Bits 0 and 1 were set and this clears bit 0, so 0b10 remains and time still stands.
             t.release(0);
         },
         0, TimeScale::start_rate, 0b10},
        {"the highest hold number fits", [](TimeScale& t) { t.hold(TimeScale::max_holds - 1); }, 0,
         TimeScale::start_rate, uint32_t(1) << (TimeScale::max_holds - 1)},
        {"a hold number outside the set is ignored",
         [](TimeScale& t) {
             t.hold(TimeScale::max_holds);
             t.release(TimeScale::max_holds + 5);
         },
         1, TimeScale::start_rate, 0},
        {"releasing what is not held changes nothing",
         [](TimeScale& t) {
             t.set_rate(kSlow);
             t.hold(2);
             t.release(3);
         },
         0, 8, 0b100},
        {"a scene load clears everything",
         [](TimeScale& t) {
             t.set_rate(kFast);
             t.hold(0);
             t.hold(2);
             t.reset();
         },
         1, TimeScale::scene_load_rate, 0},
        {"a rate set outright", [](TimeScale& t) { t.set_custom(0.3f); }, 0.3f,
         TimeScale::custom_rate, 0},
        {"a negative rate stands still", [](TimeScale& t) { t.set_custom(-2); }, 0,
         TimeScale::custom_rate, 0},
        {"a negative rate with an id stands still",
         [](TimeScale& t) {
             t.set_rate({9, -1});
         },
         0, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeScale t;
        c.steps(t);
        EXPECT_FLOAT_EQ(t.value(), c.value);
        EXPECT_EQ(t.rate_id(), c.rate_id);
        EXPECT_EQ(t.holds(), c.holds);
        EXPECT_EQ(t.held(), c.holds != 0);
        // The shift binds tighter than the mask, so this reads bit h: for holds 0b100, h = 2 gives
        // 1 and h = 3 gives 0.
        for (unsigned h = 0; h < TimeScale::max_holds; ++h)
            EXPECT_EQ(t.held_by(h), (c.holds >> h & 1) != 0) << h;
        EXPECT_FALSE(t.held_by(TimeScale::max_holds));
    }
}

TEST(TimeScale, TheClockStepsByItAndEverySceneLoadPutsItBackToOne) {
    World w;
    w.scenes().add("a", [](World& world) { world.create_object("a"); });
    w.scenes().add("b", [](World& world) { world.create_object("b"); });
    ASSERT_TRUE(w.load_scene_now("a"));
    // Set after the first load, since a load puts the rate back to one.
    w.clock().scale().set_rate(kFast);
    w.step(test::kFrame);
    EXPECT_NEAR(w.clock().delta_time(), 2 * test::kFrame, 1e-6);
    w.clock().scale().hold(1);
    w.step(test::kFrame);
    EXPECT_EQ(w.clock().delta_time(), 0);
    EXPECT_TRUE(w.clock().scale().held_by(1));
    // Hold 1 is never released, so the last check passes only if the load clears it.
    w.load_scene("b");
    w.step(test::kFrame);
    EXPECT_EQ(w.clock().time_scale(), 1);
    EXPECT_EQ(w.clock().scale().rate_id(), TimeScale::scene_load_rate);
    EXPECT_FALSE(w.clock().scale().held());
}

}  // namespace
}  // namespace skv
