// Input scripts: the accepted forms, the message for each bad line, and feeding by frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/random.hpp"
#include "common/world.hpp"
#include "formats/input_script.hpp"

namespace skv {
namespace {

// The text has eleven lines, of which the comment and the blank one give no event, which leaves
// nine.
TEST(InputScript, AcceptsEveryFormWithCommentsAndBlankLines) {
    const char* text =
        "# a comment line\n"
        "\n"
        "0 touch_down 100 200\n"
        "   3\ttouch_move  -10.5 7e2   # trailing comment\n"
        "3 touch_up\r\n"
        "10 swipe left\n"
        "10 swipe right\n"
        "11 swipe up\n"
        "12 swipe down\n"
        "20 press resume_button\n"
        "40 back";  // no newline at the end
    InputScript s;
    std::string error;
    ASSERT_TRUE(InputScript::parse(text, "in.txt", s, error)) << error;
    const auto& e = s.events();
    ASSERT_EQ(e.size(), 9u);
    EXPECT_EQ(e[7].kind, InputEvent::Kind::press);
    EXPECT_EQ(e[7].name, "resume_button");
    EXPECT_EQ(e[0].kind, InputEvent::Kind::touch_down);
    EXPECT_EQ(e[0].frame, 0);
    EXPECT_EQ(e[0].position, (Vec2{100, 200}));
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[1].kind, InputEvent::Kind::touch_move);
    // Coordinates take a sign, a fraction and an exponent: 7e2 reads as 700. Frame numbers do not,
    // as the table of bad lines shows with 1e3.
    EXPECT_EQ(e[1].position, (Vec2{-10.5f, 700}));
    // This line ends in \r\n; the \r must not count as an extra word after the event, which would
    // be refused.
    EXPECT_EQ(e[2].kind, InputEvent::Kind::touch_up);
    EXPECT_EQ(e[3].direction, SwipeDirection::left);
    EXPECT_EQ(e[4].direction, SwipeDirection::right);
    EXPECT_EQ(e[5].direction, SwipeDirection::up);
    EXPECT_EQ(e[6].direction, SwipeDirection::down);
    EXPECT_EQ(e[8].kind, InputEvent::Kind::back);
    EXPECT_EQ(e[8].frame, 40);

    // The same script object is used again: parsing empty text succeeds and drops the nine events
    // it held.
    EXPECT_TRUE(InputScript::parse("", "empty", s, error));
    EXPECT_TRUE(s.empty());
}

struct BadLine {
    std::string text;
    std::string message;  // must appear in the error
};
// Names a case by the message it expects, so that test names stay readable and stable.
void PrintTo(const BadLine& c, std::ostream* os) {
    *os << '"' << c.message << '"';
}

class InputScriptErrors : public ::testing::TestWithParam<BadLine> {};

// Runs once for each entry of the table below. The message is matched as a part of the error, so
// entries may give just the piece that matters to them.
TEST_P(InputScriptErrors, NameTheFileTheLineAndWhatWasExpected) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(InputScript::parse(GetParam().text, "script.txt", s, error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    // Matters most for entries such as "5 back" followed by "4 back", where a good line has been
    // read before the bad one.
    EXPECT_TRUE(s.empty());  // nothing half-read is kept
}

// Several entries sit just past a limit: a name of 65 bytes against 64, or a frame too large for
// the range up to 100000000. The entry with a zero byte passes the length 8 (7, space, b, a, zero,
// c, k, newline), because a std::string made from the bare literal would end at the zero.
INSTANTIATE_TEST_SUITE_P(
    Table, InputScriptErrors,
    ::testing::Values(
        BadLine{"1 back\nfive back\n",
                "script.txt:2: expected a frame number from 0 to 100000000, found 'five'"},
        BadLine{"-1 back\n", "script.txt:1: expected a frame number"},
        BadLine{"1e3 back\n", ":1: expected a frame number"},
        BadLine{"999999999999 back\n", ":1: expected a frame number"},
        BadLine{"5 back\n4 back\n",
                "script.txt:2: frame 4 comes after frame 5; expected frames that never decrease"},
        BadLine{"7\n", ":1: expected an event after the frame"},
        BadLine{"7 jump\n",
                ":1: expected an event touch_down, touch_move, touch_up, swipe, back or press, "
                "found 'jump'"},
        BadLine{"7 Back\n", "found 'Back'"},
        BadLine{"7 swipe\n",
                ":1: expected 'swipe left', 'swipe right', 'swipe up' or 'swipe down'"},
        BadLine{"7 swipe sideways\n",
                ":1: expected a swipe direction left, right, up or down, found 'sideways'"},
        BadLine{"7 touch_down 10\n", ":1: expected 'touch_down X Y' with two screen coordinates"},
        BadLine{"7 touch_move 10 abc\n",
                ":1: expected a coordinate from -100000 to 100000 for Y, found 'abc'"},
        BadLine{"7 touch_move nan 1\n", "for X, found 'nan'"},
        BadLine{"7 touch_move inf 1\n", "for X, found 'inf'"},
        BadLine{"7 touch_move 1e9 1\n", "for X, found '1e9'"},
        BadLine{"7 touch_up now\n", ":1: unexpected 'now' after the touch_up event"},
        BadLine{"7 back 1 2 3 4 5\n", ":1: unexpected '"},
        BadLine{"7 swipe left left\n", "unexpected 'left' after the swipe event"},
        BadLine{"7 press\n", ":1: expected 'press NAME' with the name of a button's object"},
        BadLine{"7 press a b\n", ":1: unexpected 'b' after the press event"},
        BadLine{"7 press " + std::string(65, 'x') + "\n", "a button name of at most 64 bytes"},
        BadLine{std::string("7 ba\0ck\n", 8), "found 'ba\\x00ck'"},
        BadLine{"7 \xff\xfe\n", "found '\\xff\\xfe'"}));

TEST(InputScript, LongTokensAreCutInMessages) {
    InputScript s;
    std::string error;
    // The bad word is 5000 characters long, so an error under 200 characters shows that the
    // message does not repeat it whole.
    std::string text = "1 " + std::string(5000, 'x') + "\n";
    EXPECT_FALSE(InputScript::parse(text, "long.txt", s, error));
    EXPECT_LT(error.size(), 200u) << error;
}

// Any bytes give a script or a message, never a crash; lines that parse keep their order.
TEST(InputScript, AnyBytesAreSafe) {
    Random rnd(7);
    // Mostly characters that occur in valid scripts, so that random text gets further into the
    // parser than raw bytes would. The array's size includes the closing zero, hence the index
    // below stops at size minus 2, the last real character.
    const char alphabet[] = "0123456789 \t\n#.-+e touch_downmvpswielfrghb\r\xff";
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        int n = rnd.range_int(0, 120);
        // When i is a multiple of 3 the text is made of arbitrary bytes, zero included; the other
        // two thirds draw from the alphabet. A length of 0 is possible and gives empty text.
        for (int k = 0; k < n; ++k)
            text += i % 3 == 0 ? char(rnd.range_int(0, 255))
                               : alphabet[rnd.range_int(0, int(sizeof alphabet) - 2)];
        InputScript s;
        std::string error;
        bool ok = InputScript::parse(text, "fuzz", s, error);
        if (ok) {
            // Starts at 1 because each event is compared with the one before it; equal frames are
            // allowed.
            for (size_t k = 1; k < s.events().size(); ++k)
                EXPECT_LE(s.events()[k - 1].frame, s.events()[k].frame);
        } else {
            // rfind with position 0 can match only at the very start, so this tests that the error
            // begins with the file name.
            EXPECT_EQ(error.rfind("fuzz:", 0), 0u) << error;
        }
    }
}

// The events of frame F reach the input state before the step that makes frame F.
TEST(InputScript, FeedsEachFrameBeforeItsStep) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(InputScript::parse("2 touch_down 50 60\n3 touch_move 80 60\n5 touch_up\n5 back\n",
                                   "f", s, error));
    World w;
    // Index of the first event not yet fed. feed takes it and returns the new one, so the caller
    // must carry it from frame to frame.
    size_t next = 0;
    std::vector<std::string> seen;
    for (long frame = 1; frame <= 7; ++frame) {
        // Feeding comes first: the step then sees the events of the frame it is about to make. The
        // other way round, the touch of frame 2 would show up at frame 3.
        next = s.feed(frame, next, w.input());
        w.step(1.0 / 60);
        ASSERT_EQ(w.clock().frame_count(), frame);
        const InputState& in = w.input();
        std::string what = in.touch_count() == 0 ? "-" : "";
        if (in.touch_count()) {
            switch (in.touch().phase) {
                case TouchPhase::began:
                    what = "began";
                    break;
                case TouchPhase::moved:
                    what = "moved";
                    break;
                case TouchPhase::stationary:
                    what = "still";
                    break;
                default:
                    what = "ended";
                    break;
            }
        }
        if (in.back_pressed()) what += "+back";
        seen.push_back(what);
    }
    // Frame 2 begins the touch, 3 moves it, 4 has no event and so reads as still, and 5 ends it
    // together with back. In frame 6 both the ended touch and the back press are gone, so each
    // lasts one frame.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"-", "began", "moved", "still", "ended+back", "-", "-"}));
    EXPECT_EQ(next, s.events().size());
}

TEST(InputScript, LoadNamesTheFile) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(InputScript::load("/nonexistent/input.txt", s, error));
    EXPECT_EQ(error, "/nonexistent/input.txt: no such file");
    EXPECT_FALSE(InputScript::load("/", s, error));
    EXPECT_NE(error.find("is a folder, not a file"), std::string::npos);
    // Devices and pipes are read, up to the size limit.
    EXPECT_TRUE(InputScript::load("/dev/null", s, error)) << error;
    EXPECT_TRUE(s.empty());
    // This device never reaches an end, so the load can return only because reading stops at the
    // size limit.
    EXPECT_FALSE(InputScript::load("/dev/zero", s, error));
    EXPECT_NE(error.find("/dev/zero: the file is larger than"), std::string::npos) << error;
}

}  // namespace
}  // namespace skv
