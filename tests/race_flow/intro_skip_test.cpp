/*
 * Feeds one input per case into a fresh world and checks whether the intro gives way to the game
 * play. The skip component sits on the intro object and reaches the switch object through its
 * pointer; the switch then swaps which of the two groups is active.
 */
#include <gtest/gtest.h>

#include "common/world.hpp"
#include "race_flow/intro_skip.hpp"
#include "race_flow/intro_switch.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

TEST(IntroSkip, ATapAClickEnterOrTheGamepadsAEndTheIntro) {
    enum class Press { none, touch, confirm, back };
    struct Case {
        Press press;
        bool skips;
    };
    const Case cases[] = {
        {Press::none, false}, {Press::touch, true}, {Press::confirm, true}, {Press::back, false}};
    for (const Case& c : cases) {
        World w;
        w.events().set_enabled(true);
        GameObject& sw = w.create_object("switch");
        auto& h = sw.add_component<handle_intro_and_play>();
        GameObject& intro = w.create_object("intro");
        GameObject& play = w.create_object("game_play");
        h.intro = &intro;
        h.game_play = &play;
        intro.add_component<intro_skip>().intro_gameplay_switcher_obj = &sw;
        // Both groups are created active, so the switch needs these frames to hide the game play
        // before an input is sent.
        run_frames(w, 3);
        ASSERT_FALSE(play.active_self());
        if (c.press == Press::touch) w.input().pointer_down({640, 360});
        if (c.press == Press::confirm) w.input().press_confirm();
        if (c.press == Press::back) w.input().press_back();
        run_frames(w, 2);
        EXPECT_EQ(play.active_self(), c.skips) << int(c.press);
        EXPECT_EQ(intro.active_self(), !c.skips) << int(c.press);
        // No line in the log shows that back does not trigger a skip at all.
        EXPECT_EQ(w.events().lines().find("intro_skip") != std::string::npos, c.skips);
    }
}

}  // namespace
}  // namespace skv::test
