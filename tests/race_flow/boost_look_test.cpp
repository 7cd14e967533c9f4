/*
 * Follows a camera and a streak overlay through a boost, a pause and the return to racing. The
 * test changes only the clock's rate and holds, and the look answers by easing the field of view
 * and switching the streaks over the next frames.
 */
#include <gtest/gtest.h>

#include "common/camera.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"
#include "race_flow/boost_look.hpp"
#include "ride/time_reasons.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

TEST(BoostLook, ABoostWidensTheViewAndRunsTheStreaksAndItsEndTakesThemBack) {
    World w;
    Camera& cam = w.create_object("camera").add_component<Camera>();
    cam.field_of_view = 60;
    GameObject& streaks = w.create_object("speed_streaks");
    GameObject& streak = w.create_object("streak", &streaks);
    UiRect& r = streak.add_component<UiRect>();
    r.anchored_position = {40, 150};
    streaks.set_active(false);
    auto& look = w.create_object("look").add_component<boost_look>();
    look.camera = &cam;
    look.streaks = &streaks;
    run_frames(w, 10);
    EXPECT_FLOAT_EQ(cam.field_of_view, 60);
    EXPECT_FALSE(streaks.active_self());

    w.clock().scale().set_rate(time_rate::boost);
    run_frames(w, 60);
    EXPECT_NEAR(cam.field_of_view, boost_look::kBoostFov, 0.5f);
    EXPECT_TRUE(streaks.active_self());
    // The streak runs down from 150 and stays within one kStreakSpan of it.
    EXPECT_LT(r.anchored_position.y, 150);
    EXPECT_GE(r.anchored_position.y, 150 - boost_look::kStreakSpan);

    // A pause during the boost is not a boost.
    w.clock().scale().hold(time_hold::pause);
    // The rate is still the boost's here and only the hold is new, so the rate alone cannot decide
    // whether the streaks show.
    run_frames(w, 60);
    EXPECT_FALSE(streaks.active_self());
    w.clock().scale().release(time_hold::pause);
    w.clock().scale().set_rate(time_rate::racing);
    run_frames(w, 90);
    EXPECT_NEAR(cam.field_of_view, 60, 0.5f);
    EXPECT_FALSE(streaks.active_self());
}

}  // namespace
}  // namespace skv::test
