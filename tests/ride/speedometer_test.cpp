/*
 * Puts a speed_text on the same object as an hoMove, points it at a UiText elsewhere and reads the
 * label after stepping the world. One test runs a table of speeds through a single world, so the
 * label has to change from frame to frame; the other removes the mover and looks at the text left
 * behind and at the log.
 */
#include <gtest/gtest.h>

#include "ride/speedometer.hpp"
#include "ride_rig.hpp"

namespace skv::test {
namespace {

TEST(Speedometer, ShowsTheMoverSpeedTruncated) {
    struct Case {
        float speed;
        const char* text;
    };
    // The fraction is cut toward zero, not rounded or floored: 99.9 gives 99 and -3.7 gives -3.
    // -0.5 gives a plain 0 without a minus sign.
    const Case cases[] = {{99.9f, "99"}, {0, "0"},     {120.5f, "120"},
                          {250, "250"},  {-0.5f, "0"}, {-3.7f, "-3"}};
    World w;
    GameObject& carrier = w.create_object("carrier");
    hoMove& m = carrier.add_component<hoMove>();
    UiText& label = w.create_object("speed").add_component<UiText>();
    speed_text& st = carrier.add_component<speed_text>();
    st.speed_textfield = &label;
    for (const Case& c : cases) {
        m.speed = c.speed;
        w.step(kFrame);
        EXPECT_EQ(label.text, c.text) << c.speed;
    }
}

TEST(Speedometer, ADestroyedMoverLeavesTheLastNumberWithAWarning) {
    World w;
    GameObject& carrier = w.create_object("carrier");
    hoMove& m = carrier.add_component<hoMove>();
    m.speed = 42;
    UiText& label = w.create_object("speed").add_component<UiText>();
    speed_text& st = carrier.add_component<speed_text>();
    st.speed_textfield = &label;
    w.step(kFrame);
    w.destroy(m);
    run_frames(w, 3);
    EXPECT_EQ(label.text, "42");
    EXPECT_TRUE(w.log().contains("carrier: the speedometer has no mover"));
}

}  // namespace
}  // namespace skv::test
