/*
 * Runs a fade that turns its image black, raises the alpha at a rate per second of game time and,
 * once opaque, has the intro switch turn the intro off and the play on. The second test stops the
 * clock and expects the alpha to stay put.
 */
#include <gtest/gtest.h>

#include "common/ui_image.hpp"
#include "common/world.hpp"
#include "race_flow/fade_to_black.hpp"
#include "race_flow/intro_switch.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

TEST(Fadin, FadesToBlackThenEndsTheIntroAfterAboutTwoSecondsAtHalfARate) {
    World w;
    w.events().set_enabled(true);
    GameObject& sw = w.create_object("switch");
    auto& h = sw.add_component<handle_intro_and_play>();
    GameObject& intro = w.create_object("intro");
    GameObject& play = w.create_object("game_play");
    h.intro = &intro;
    h.game_play = &play;
    GameObject& fade = w.create_object("fade", &intro);
    UiImage& img = fade.add_component<UiImage>();
    img.color = {0.3f, 0.6f, 0.9f, 0};
    auto& f = fade.add_component<fadin>();
    f.change = 0.5f;
    f.intro_level_switch_obj = &sw;
    w.finish_setup();

    w.step(kFrame);
    EXPECT_EQ(img.color.r, 0);  // black from the first frame
    EXPECT_NEAR(img.color.a, 0.5f * kFrame, 1e-5);
    int frames = run_until(
        w, [&] { return play.active_self(); }, 600);
    // The step taken before the loop is added back. From alpha 0, a rate of 0.5 needs 2 seconds to
    // reach 1.
    EXPECT_NEAR((frames + 1) * kFrame, 2.0, 3 * kFrame);
    EXPECT_FALSE(intro.active_self());
    EXPECT_EQ(img.color.a, 1);
}

TEST(Fadin, StandsStillWhileTheGameDoes) {
    World w;
    GameObject& fade = w.create_object("fade");
    UiImage& img = fade.add_component<UiImage>();
    img.color.a = 0.25f;
    fade.add_component<fadin>().change = 1;
    w.clock().set_time_scale(0);
    // Half a second at rate 1 would lift the alpha to 0.75 if the fade ran on real time.
    run_frames(w, 30);
    EXPECT_FLOAT_EQ(img.color.a, 0.25f);
}

}  // namespace
}  // namespace skv::test
