#include "menus/prize_message.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/world.hpp"
#include "ride/time_reasons.hpp"

namespace skv {
namespace {

constexpr double kFrame = 1.0 / 60;

// The wheel: counts the calls that hide its overlay.
class wheel_overlay : public Component {
  public:
    int hidden = 0;
    void de_activate_transparent_image() { ++hidden; }
    OpTable ops() const override {
        static constexpr OpEntry table[] = {
            op<&wheel_overlay::de_activate_transparent_image>("de_activate_transparent_image")};
        return table;
    }
};

struct Typewriter {
    World w;
    UiText* label = nullptr;
    wheel_overlay* wheel = nullptr;
    animated_text* typer = nullptr;
    Typewriter() {
        GameObject& l = w.create_object("prize_text");
        label = &l.add_component<UiText>();
        GameObject& r = w.create_object("rotating_wheel");
        wheel = &r.add_component<wheel_overlay>();
        typer = &l.add_component<animated_text>();
        typer->allMessages = {"", "You won 500 cash!", "Boost"};
        typer->AllTextRefugee = label;
        typer->letterPause = 0.25f;  // 15 frames
        typer->rotating_wheel = &r;
        w.finish_setup();
        w.step(kFrame);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.step(kFrame);
    }
};

// n letters are all shown after (n - 1) pauses and cleared 2 s after the last pause; the
// checks keep a frame or two of room for the sums of frame times.
TEST(animated_text, TypesLetterByLetterThenClearsAndHidesTheOverlay) {
    Typewriter t;
    t.typer->StartTyping(2);  // "Boost"
    EXPECT_EQ(t.label->text, "B");
    t.frames(17);
    EXPECT_EQ(t.label->text, "Bo");
    t.frames(58 - 17);  // just short of (5 - 1) pauses
    EXPECT_EQ(t.label->text, "Boos");
    t.frames(4);
    EXPECT_EQ(t.label->text, "Boost");
    t.frames(75 + 118 - 62);  // the last pause, then just short of 2 s
    EXPECT_EQ(t.label->text, "Boost");
    EXPECT_EQ(t.wheel->hidden, 0);
    t.frames(4);
    EXPECT_EQ(t.label->text, "");
    EXPECT_EQ(t.typer->message(), "");
    EXPECT_EQ(t.wheel->hidden, 1);
}

TEST(animated_text, AnEmptyMessageStillHidesTheOverlayAndANewOneStartsAfresh) {
    Typewriter t;
    t.typer->StartTyping(0);
    EXPECT_EQ(t.label->text, "");
    t.frames(118);
    EXPECT_EQ(t.wheel->hidden, 0);
    t.frames(4);
    EXPECT_EQ(t.wheel->hidden, 1);

    t.typer->StartTyping(1);
    t.frames(17);
    t.typer->StartTyping(2);  // starts over with the new message
    EXPECT_EQ(t.label->text, "B");
    t.typer->StartTyping(7);  // no such prize: nothing typed
    EXPECT_EQ(t.label->text, "");
}

TEST(animated_text, TypingStandsWhileTimeStands) {
    Typewriter t;
    t.typer->StartTyping(2);
    t.w.clock().scale().hold(time_hold::pause);
    t.frames(120);
    EXPECT_EQ(t.label->text, "B");
    t.w.clock().scale().release(time_hold::pause);
    t.frames(17);
    EXPECT_EQ(t.label->text, "Bo");
}

}  // namespace
}  // namespace skv
