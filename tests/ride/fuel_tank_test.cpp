/*
 * Runs the fuel tank on a full ride rig and checks how fast it drains, what happens when it is
 * empty and when it must stand still. The amount goes from 1 down by the rate per second of game
 * time; on running dry the tank disables itself, the bike's box stops being a trigger and the
 * rider, if still there, goes out of fuel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ride_rig.hpp"

namespace skv::test {
namespace {

TEST(Fuel, AFullTankLastsAboutSeventyFourGameSecondsAtTheBikeTwoRate) {
    struct Case {
        float scale;
        double real_seconds;
    };
    // The tank lasts 1 / 0.0135 = 74.07 s of game time in both rows; at double speed that passes
    // in half the real time, 37.04 s.
    const Case cases[] = {{1, 74.07}, {2, 37.04}};
    for (const Case& c : cases) {
        RideRig rig;
        UiImage& gauge = rig.w.create_object("gauge").add_component<UiImage>();
        rig.fuel->fuel_image = &gauge;
        rig.fuel->fuel_consuption = 0.0135f;
        rig.fuel->fuel_amount = 0.3f;  // the first enabling fills the tank
        rig.w.clock().set_time_scale(c.scale);
        SCOPED_TRACE(c.scale);
        int frames = 0;
        // The frame limit, 200 s, ends the loop if the tank never runs dry.
        while (rig.fuel->enabled() && frames < 60 * 200) {
            rig.frames(1);
            ++frames;
            if (frames == 600) {
                ASSERT_FLOAT_EQ(gauge.fill_amount, rig.fuel->fuel_amount);
                // After 600 frames, 10 s, the amount is about 0.865 at normal speed and 0.73 at
                // double speed.
                EXPECT_NEAR(rig.fuel->fuel_amount, 1 - 0.0135f * 10 * c.scale, 1e-3f);
            }
        }
        EXPECT_NEAR(rig.w.clock().real_time_since_startup(), c.real_seconds, 0.03);
        EXPECT_NEAR(rig.w.clock().time(), 74.07, 0.05);
        EXPECT_LT(rig.fuel->fuel_amount, 0);
        // The last frame may take the amount below zero, but by no more than one frame's use,
        // 0.000225 at normal speed.
        EXPECT_GT(rig.fuel->fuel_amount, -0.0135f * c.scale / 60 - 1e-6f);
        EXPECT_FLOAT_EQ(gauge.fill_amount, 0);  // an empty gauge, never below
        EXPECT_EQ(rig.psb->current_state, player_speed_and_bend::state::out_of_fuel);
        EXPECT_FALSE(rig.sw->enabled());
        EXPECT_FALSE(rig.box->is_trigger);
        float left = rig.fuel->fuel_amount;
        rig.frames(60);
        EXPECT_FLOAT_EQ(rig.fuel->fuel_amount, left);
    }
}

TEST(Fuel, ARefillAndReEnableRunsTheTankAgain) {
    RideRig rig;
    rig.fuel->fuel_consuption = 0.5f;
    // At 0.5 per second the tank is dry after 2 s, or 120 frames, so 200 is well past it.
    rig.frames(200);
    ASSERT_FALSE(rig.fuel->enabled());
    rig.fuel->fuel_amount = 1;  // what a revive does
    rig.fuel->set_enabled(true);
    rig.psb->alive_again();
    rig.frames(60);
    EXPECT_NEAR(rig.fuel->fuel_amount, 0.5f, 1e-3f);
    EXPECT_TRUE(rig.fuel->enabled());
}

TEST(Fuel, TheTankStandsOnceTheRaceIsFinishedOrTheRiderIsDown) {
    const bool finished[] = {true, false};
    for (bool fin : finished) {
        SCOPED_TRACE(fin ? "finished" : "down");
        RideRig rig;
        rig.frames(1);
        // Set after the first frame, since the first enabling fills the tank and would overwrite
        // it.
        rig.fuel->fuel_amount = 0.03f;  // under 4 % left at the line
        if (fin)
            rig.psb->lap_complete();
        else
            rig.psb->death();
        // At a rate of 0.0135 this remainder would be gone in about 2.2 s, so 90 s would show any
        // draining.
        rig.frames(60 * 90);
        EXPECT_FLOAT_EQ(rig.fuel->fuel_amount, 0.03f);
        EXPECT_TRUE(rig.fuel->enabled());
        EXPECT_EQ(rig.psb->current_state, fin ? player_speed_and_bend::state::lap_complete
                                              : player_speed_and_bend::state::death);
        // Unlike running dry, standing still leaves the box as a trigger.
        EXPECT_TRUE(rig.box->is_trigger);
    }
}

TEST(Fuel, ADestroyedRiderLeavesTheTankDrainingWithoutACall) {
    RideRig rig;
    rig.fuel->fuel_consuption = 0.5f;
    rig.frames(1);
    rig.w.destroy(*rig.psb);
    rig.frames(200);
    EXPECT_FALSE(rig.fuel->enabled());
    // The box is switched off even with no rider left to tell, so that step must not depend on the
    // rider.
    EXPECT_FALSE(rig.box->is_trigger);
}

}  // namespace
}  // namespace skv::test
