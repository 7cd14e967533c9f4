/*
 * Checks the countdown to midnight, first as plain text made from a time of day, then as a label
 * that a component refreshes from the device's clock.
 */
#include "menus/day_countdown.hpp"

#include <gtest/gtest.h>

#include "common/headless_device.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

TEST(DemainingTime, TheLabelReadsTheTimeToMidnight) {
    struct Case {
        int h, m, s;
        const char* text;
    };
    // The text is 24:00:00 minus the time: 10:30:15 leaves 13:29:45. Hours are not padded, and
    // midnight itself reads as a full day.
    const Case cases[] = {{10, 30, 15, "13:29:45"}, {23, 59, 59, "0:00:01"}, {0, 0, 0, "24:00:00"},
                          {12, 0, 0, "12:00:00"},   {23, 0, 0, "1:00:00"},   {0, 0, 1, "23:59:59"},
                          {23, 55, 58, "0:04:02"}};
    for (const Case& c : cases) EXPECT_EQ(demaining_time::text_at(c.h, c.m, c.s), c.text);

    World w;
    auto& device = static_cast<HeadlessDevice&>(w.device());
    device.date = {2026, 6, 1, 10, 30, 15};
    GameObject& o = w.create_object("time_left");
    UiText& label = o.add_component<UiText>();
    o.add_component<demaining_time>();
    w.finish_setup();
    run_frames(w, 1);
    EXPECT_EQ(label.text, "13:29:45");
    // The label follows the device's date, not the frame time.
    device.date.second = 16;
    run_frames(w, 1);
    EXPECT_EQ(label.text, "13:29:44");
}

}  // namespace
}  // namespace skv::test
