// UI rectangles: a portrait placement takes over on screens taller than wide.

#include <gtest/gtest.h>

#include "common/canvas.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"

namespace skv {
namespace {

TEST(UiRect, APortraitPlacementServesScreensTallerThanWide) {
    World w;
    GameObject& canvas = w.create_object("Canvas");
    // With the match at 0.5, 1280x720 and the same screen turned to 720x1280 both come out at
    // scale 1, so the expected rectangles are plain pixels.
    canvas.add_component<Canvas>().match_width_or_height = 0.5f;
    GameObject& o = w.create_object("panel", &canvas);
    UiRect& r = o.add_component<UiRect>();
    r.place({{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 50}});  // top right corner
    struct Case {
        Vec2 screen;
        ScreenRect expected;
    };
    // The rectangle hangs 20 units in from the top right corner: on 1280x720, x = 1280 - 20 - 200
    // = 1060 and y = 720 - 20 - 50 = 650, with y counted from the bottom.
    const Case before[] = {{{1280, 720}, {1060, 650, 200, 50}},
                           {{720, 1280}, {500, 1210, 200, 50}}};
    for (const Case& c : before) {
        ScreenRect s = r.screen_rect(c.screen);
        EXPECT_FLOAT_EQ(s.x, c.expected.x);
        EXPECT_FLOAT_EQ(s.y, c.expected.y);
    }
    // A band across the bottom in portrait; landscape and square screens keep the corner.
    r.portrait = UiPlacement{{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 80}};
    // The portrait width is relative to its stretched anchors: 720 - 20 = 700, centred, which
    // leaves x = 10.
    const Case after[] = {
        {{1280, 720}, {1060, 650, 200, 50}}, {{720, 1280}, {10, 10, 700, 80}}, {{900, 900}, {}}};
    for (const Case& c : after) {
        ScreenRect s = r.screen_rect(c.screen);
        float k = canvas.get_component<Canvas>()->scale_factor(c.screen);
        SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)));
        // The square screen takes its scale k from the canvas, so its row holds no numbers; a
        // width of 200 * k shows that the corner placement was used.
        if (c.screen.x == c.screen.y) {
            EXPECT_FLOAT_EQ(s.x + s.w, c.screen.x - 20 * k);
            EXPECT_FLOAT_EQ(s.w, 200 * k);
            continue;
        }
        EXPECT_FLOAT_EQ(s.x, c.expected.x);
        EXPECT_FLOAT_EQ(s.y, c.expected.y);
        EXPECT_FLOAT_EQ(s.w, c.expected.w);
        EXPECT_FLOAT_EQ(s.h, c.expected.h);
    }
}

}  // namespace
}  // namespace skv
