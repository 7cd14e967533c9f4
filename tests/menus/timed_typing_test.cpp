/*
 * Steps a DescriptionTextType through its start delay and letter pauses and compares the label's
 * text at frames chosen between two letters.
 */
#include "menus/timed_typing.hpp"

#include <gtest/gtest.h>

#include "common/world.hpp"

namespace skv {
namespace {

constexpr double kFrame = 1.0 / 60;

TEST(DescriptionTextType, TypesItsMessageAfterTheDelayAndAgainOnCallAgain) {
    World w;
    GameObject& o = w.create_object("description");
    UiText& label = o.add_component<UiText>();
    auto& d = o.add_component<DescriptionTextType>();
    d.allMessages = {"first", "Ride"};
    d.currentMsg = 1;
    d.AllTextRefugee = &label;
    d.letterPause = 0.5f;  // 30 frames
    d.start_After = 1;
    w.finish_setup();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) w.step(kFrame);
    };
    frames(58);
    EXPECT_EQ(label.text, "");
    frames(4);
    EXPECT_EQ(label.text, "R");
    // Letters come near frames 60, 90, 120 and 150; this stops at 142, before the last.
    frames(80);  // short of three pauses
    EXPECT_EQ(label.text, "Rid");
    frames(16);
    EXPECT_EQ(label.text, "Ride");
    frames(600);
    EXPECT_EQ(label.text, "Ride");  // the full text stays
    // The restart clears the label and types the first letter at once, without the one second
    // delay.
    d.CallAgain();
    EXPECT_EQ(label.text, "R");
    frames(32);
    EXPECT_EQ(label.text, "Ri");
}

}  // namespace
}  // namespace skv
