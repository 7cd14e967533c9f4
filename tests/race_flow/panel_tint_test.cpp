/*
 * Checks the tint that panel_color puts on the image beside it. assign_color sets the colour at
 * alpha 0.15, make_transparent starts a fade of 0.35 alpha per second in real time, and
 * lock_transparent stops that fade where it is. The colour channels stay as assigned while the
 * alpha falls.
 */
#include <gtest/gtest.h>

#include "common/ui_image.hpp"
#include "common/world.hpp"
#include "race_flow/panel_tint.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

struct Panel {
    World w;
    GameObject& o = w.create_object("speed_up_down_panel");
    UiImage& img = o.add_component<UiImage>();
    panel_color& p = o.add_component<panel_color>();
    Panel() {
        img.color = {1, 1, 1, 0};
        w.step(kFrame);
    }
};

constexpr Vec3 kGreen{0.227f, 0.964f, 0.262f};
constexpr Vec3 kBlue{0.2f, 0.28f, 1.0f};

TEST(PanelColor, ABoostTintsGreenAndItsEndFadesTheTintInUnderHalfASecond) {
    Panel s;
    EXPECT_EQ(s.o.send_message("assign_color", kGreen), 1);
    EXPECT_EQ(s.img.color, (Color{kGreen.x, kGreen.y, kGreen.z, 0.15f}));
    run_frames(s.w, 30);
    EXPECT_FLOAT_EQ(s.img.color.a, 0.15f);  // resting until told to fade
    s.o.send_message("make_transparent");
    int frames = run_until(
        s.w, [&] { return s.img.color.a <= 0; }, 120);
    // 0.15 / 0.35 is about 0.43 s, or some 26 frames at 60 a second; two frames of slack cover the
    // rounding.
    EXPECT_NEAR(frames * kFrame, 0.15 / 0.35, 2 * kFrame);
    EXPECT_EQ(s.img.color.r, kGreen.x);
    // The fading flag may drop a little after the alpha reaches zero.
    run_frames(s.w, 2);
    EXPECT_FALSE(s.p.fading());
}

TEST(PanelColor, TheTintFadesInRealTimeWhileTheGameStandsStill) {
    Panel s;
    s.p.assign_color(kGreen);
    s.p.make_transparent();
    s.w.clock().set_time_scale(0);
    run_frames(s.w, 6);
    // Six frames are 0.1 s, which takes 0.035 off 0.15 and leaves 0.115.
    EXPECT_NEAR(s.img.color.a, 0.15f - 0.35f * 6 * float(kFrame), 1e-4);
    run_frames(s.w, 30);
    EXPECT_EQ(s.img.color.a, 0);
}

TEST(PanelColor, ASlowMotionDuringTheFadeStopsItAndTintsBlue) {
    Panel s;
    s.p.assign_color(kGreen);
    s.p.make_transparent();
    run_frames(s.w, 6);
    // Assigning puts the alpha back to 0.15, and the lock then keeps the running fade from
    // lowering it again.
    s.o.send_message("assign_color", kBlue);
    s.o.send_message("lock_transparent");
    run_frames(s.w, 60);
    EXPECT_EQ(s.img.color, (Color{kBlue.x, kBlue.y, kBlue.z, 0.15f}));
    // lock_transparent alone keeps the alpha where the fade left it.
    s.p.make_transparent();
    run_frames(s.w, 6);
    s.p.lock_transparent();
    float held = s.img.color.a;
    run_frames(s.w, 30);
    EXPECT_FLOAT_EQ(s.img.color.a, held);
    EXPECT_LT(held, 0.15f);
}

}  // namespace
}  // namespace skv::test
