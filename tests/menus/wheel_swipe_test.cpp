/*
 * Feeds pointer drags to a swape_wheel and checks whether they start the rotate_wheel and spend a
 * stored spin. SwipeScreen links the two and sets a minimum distance of 100. The cases vary
 * direction, length and remaining spins, and a final test covers a very long drag followed by a
 * second one.
 */
#include "menus/wheel_swipe.hpp"

#include <gtest/gtest.h>

#include "common/world.hpp"
#include "menus/wheel_spin.hpp"
#include "progress/saved_keys.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

struct SwipeScreen {
    World w;
    GameObject& wheel = w.create_object("wheel");
    rotate_wheel& rw = wheel.add_component<rotate_wheel>();
    swape_wheel& sw = w.create_object("prize_wheel").add_component<swape_wheel>();

    explicit SwipeScreen(int chances) {
        w.store().set_int(keys::daily_deals_chances, chances);
        sw.swape_distt = 100;
        sw.wheel = &wheel;
        w.finish_setup();
        run_frames(w, 1);
    }
    // A drag from one point to another over a few frames.
    void drag(Vec2 from, Vec2 to) {
        w.input().pointer_down(from);
        run_frames(w, 1);
        for (int i = 1; i <= 4; ++i) {
            // Moves in quarters: a drag from y 600 to 300 passes 525, 450 and 375. Smaller y is
            // further down.
            w.input().pointer_move(from + (to - from) * (float(i) / 4));
            run_frames(w, 1);
        }
        w.input().pointer_up();
        run_frames(w, 2);
    }
    int chances() { return w.store().get_int(keys::daily_deals_chances, 0); }
};

TEST(SwapeWheel, OnlyALongEnoughSwipeDownSpins) {
    struct Case {
        const char* what;
        Vec2 from, to;
        int chances;  // before
        bool spins;
    };
    const Case cases[] = {
        {"down", {600, 600}, {600, 300}, 1, true},
        {"up", {600, 300}, {600, 600}, 1, false},
        {"sideways", {300, 400}, {800, 300}, 1, false},
        {"exactly the minimum", {600, 600}, {600, 500}, 1, false},
        {"down without spins", {600, 600}, {600, 300}, 0, false},
    };
    for (const Case& c : cases) {
        SwipeScreen s(c.chances);
        s.drag(c.from, c.to);
        SCOPED_TRACE(c.what);
        // Either sign of a spin is accepted, a turning wheel or a spent chance, and the next line
        // then checks the exact count.
        EXPECT_EQ(s.rw.rotation < -0.5f || s.chances() < c.chances, c.spins);
        EXPECT_EQ(s.chances(), c.spins ? c.chances - 1 : c.chances);
    }
}

TEST(SwapeWheel, ALongSwipeIsCappedAndASecondSwipeDoesNothing) {
    SwipeScreen s(3);
    s.w.input().pointer_down({600, 2500});
    run_frames(s.w, 1);
    s.w.input().pointer_move({600, 0});
    run_frames(s.w, 1);
    // The drag covers 2500 but the speed is held at 750. The tolerance accepts about -750 to -748,
    // which leaves room for one frame's slowing.
    EXPECT_NEAR(s.rw.rotation, -750 + 1, 1.01f);
    s.w.input().pointer_up();
    run_frames(s.w, 2);
    s.drag({600, 600}, {600, 200});
    // The second swipe comes while the wheel still turns, so just one of the three spins is gone.
    EXPECT_EQ(s.chances(), 2);
}

}  // namespace
}  // namespace skv::test
