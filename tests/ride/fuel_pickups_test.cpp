/*
 * Sends "generate" to fuel_generation 200 times and checks that one of its two pickups, and not
 * both, is visible afterwards.
 */
#include <gtest/gtest.h>

#include "ride/fuel_pickups.hpp"
#include "ride_rig.hpp"

namespace skv::test {
namespace {

TEST(FuelGeneration, AlwaysLeavesExactlyOnePickupVisible) {
    World w(11);
    GameObject& a = w.create_object("fuel_1");
    GameObject& b = w.create_object("fuel_2");
    auto& gen = w.create_object("fuel_generation").add_component<fuel_generation>();
    gen.fuel_1 = &a;
    gen.fuel_2 = &b;
    w.finish_setup();
    int firsts = 0;
    for (int i = 0; i < 200; ++i) {
        // The two remainders run through all four starting states, including both shown and both
        // hidden, so the result can't depend on what was visible before.
        a.set_active(i % 3 == 0);
        b.set_active(i % 2 == 0);
        gen.game_object().send_message("generate");
        ASSERT_NE(a.active_self(), b.active_self());
        firsts += a.active_self();
    }
    // An even choice gives about 100 of 200; the seed is fixed, so the count repeats.
    EXPECT_GT(firsts, 70);
    EXPECT_LT(firsts, 130);
}

}  // namespace
}  // namespace skv::test
