/*
 * Checks when the two first-race help pages open, what is saved by then, and which swipe closes
 * them. Each test builds a Tutorial rig, writes saved flags to its store before the first frame if
 * the case needs them, then steps frames until the game clock reaches a chosen moment. An open
 * page holds the time scale at 0, so it has to be swiped away before game time can move on to the
 * next page. Expectations sit just before and just after a due time, with room for frame steps.
 */
#include <gtest/gtest.h>

#include "ride_rig.hpp"

namespace skv::test {
namespace {

RigOptions with_tutorial() {
    RigOptions o;
    o.tutorial = true;
    return o;
}

struct Tutorial : RideRig {
    Tutorial() : RideRig(with_tutorial()) {}
    // Steps until the game clock reaches t (or a frame limit passes).
    void until_game_time(double t) {
        // The 1e-6 slack keeps rounding in the summed frame times from costing an extra frame. The
        // frame limit matters under an open page: the clock stands there, and the loop would
        // otherwise never end.
        for (int i = 0; i < 100000 && w.clock().time() < t - 1e-6; ++i) frames(1);
    }
    bool page(int i) const { return (i == 0 ? page_boost : page_slow)->active_in_hierarchy(); }
};

TEST(BoostTutorial, FirstRaceTimetable) {
    Tutorial t;
    t.frames(1);
    EXPECT_FALSE(t.hud_boost->active_self());
    EXPECT_FALSE(t.hud_slow->active_self());
    EXPECT_TRUE(t.help->boost_help_scheduled());

    t.until_game_time(14.9);
    EXPECT_FALSE(t.page(0));
    t.until_game_time(15.02);
    ASSERT_TRUE(t.page(0));
    EXPECT_TRUE(t.help_main->active_self());
    EXPECT_TRUE(t.hud_boost->active_self());
    EXPECT_FALSE(t.hud_slow->active_self());
    EXPECT_FLOAT_EQ(t.w.clock().time_scale(), 0);
    // The seen flag is already saved while the page is open, not when it is closed, and the
    // starter charges are there by then too.
    EXPECT_EQ(t.store().get_int("play_help_boost_motion", 0), 1);
    EXPECT_EQ(t.store().get_int("play_help_slow_motion", 0), 0);
    EXPECT_EQ(t.store().get_int("boost_motion", 0), 3);
    EXPECT_EQ(t.store().get_int("slow_motion", 0), 3);
    EXPECT_EQ(t.store().get_int("Revive_chance", 0), 2);
    EXPECT_EQ(t.store().get_int("no_more_boost", 0), 1);
    EXPECT_EQ(t.store().get_int("no_more_slowmotion", 0), 1);

    // The race stands under the page.
    double frozen = t.w.clock().time();
    t.frames(120);
    EXPECT_DOUBLE_EQ(t.w.clock().time(), frozen);
    EXPECT_TRUE(t.page(0));

    // A sideways or a downward swipe leaves the page up.
    t.swipe_right();
    t.swipe_down();
    EXPECT_TRUE(t.page(0));
    EXPECT_FLOAT_EQ(t.w.clock().time_scale(), 0);

    // The swipe up dismisses it and is also the first boost.
    t.swipe_up();
    EXPECT_FALSE(t.page(0));
    EXPECT_FALSE(t.help_main->active_self());
    EXPECT_FLOAT_EQ(t.w.clock().time_scale(), 2);
    EXPECT_FALSE(t.sw->in_normal());
    EXPECT_EQ(t.store().get_int("boost_motion", 0), 2);

    // The slow-motion page comes 8 game seconds after the dismissal.
    double dismissed = frozen;
    // The clock stood under the page, so the frozen time is also the dismissal time. The boost
    // lasts 5 of these 8 game seconds, so it is over before the slow-motion page opens, and the
    // later swipe down starts slow motion instead of ending a boost.
    t.until_game_time(dismissed + 7.9);
    EXPECT_FALSE(t.page(1));
    t.until_game_time(dismissed + 8.05);
    ASSERT_TRUE(t.page(1));
    EXPECT_TRUE(t.hud_slow->active_self());
    EXPECT_EQ(t.store().get_int("play_help_slow_motion", 0), 1);
    EXPECT_FLOAT_EQ(t.w.clock().time_scale(), 0);

    t.swipe_left();
    EXPECT_TRUE(t.page(1));
    t.swipe_down();
    EXPECT_FALSE(t.page(1));
    EXPECT_FALSE(t.help_main->active_self());
    EXPECT_FLOAT_EQ(t.w.clock().time_scale(), 0.5f);  // and slow motion starts
    EXPECT_EQ(t.store().get_int("slow_motion", 0), 2);
}

TEST(BoostTutorial, PagesShowTheChargesAsTheyAreWhenTheyOpen) {
    Tutorial t;
    t.frames(1);
    EXPECT_EQ(t.boost_count->text, "0");
    t.until_game_time(15.02);
    ASSERT_TRUE(t.page(0));
    EXPECT_EQ(t.boost_count->text, "3");
    EXPECT_EQ(t.slow_count->text, "3");
    EXPECT_FLOAT_EQ(t.boost_count->color.g, 0.57f);  // tinted: charges are there
    t.swipe_up();                                    // closes the page, spends one boost
    t.until_game_time(15 + 7.9);
    t.store().set_int("slow_motion", 7);  // a change the counters have not seen yet
    // The counters' five-second refreshes fall near 20 and 25, outside the stretch from 22.9 to
    // 23.05, so a 7 here comes from the page opening.
    t.until_game_time(15 + 8.05);
    ASSERT_TRUE(t.page(1));
    EXPECT_EQ(t.slow_count->text, "7");
    EXPECT_EQ(t.boost_count->text, "2");
}

TEST(BoostTutorial, WaitsForThePlayGroupTryingEveryTwoSeconds) {
    Tutorial t;
    t.frames(1);
    t.play_cat->set_active(false);
    t.until_game_time(15.5);
    EXPECT_FALSE(t.page(0));
    EXPECT_EQ(t.store().get_int("play_help_boost_motion", 0), 0);
    t.until_game_time(20);
    // Tries fall at about 15, 17, 19 and 21 game seconds. The group is back at 20, so the page
    // still has to wait for the try at 21.
    t.play_cat->set_active(true);
    t.until_game_time(20.9);
    EXPECT_FALSE(t.page(0));
    t.until_game_time(21.1);  // retries drift by up to a frame each
    EXPECT_TRUE(t.page(0));
}

TEST(BoostTutorial, WhatIsScheduledDependsOnTheSavedFlags) {
    struct Case {
        int boost_seen, slow_seen;
        bool boost_pallet_shown, slow_pallet_shown;
        double page_at;  // game seconds, < 0: never
        int page;
    };
    // A nonzero flag counts as seen, which the rows with 2 and -1 show. With the boost page
    // already seen, the slow-motion page has a time of its own, 25 seconds; the rows without a
    // page run to 40, past both times.
    const Case cases[] = {
        {0, 0, false, false, 15, 0}, {0, 1, false, true, 15, 0}, {1, 0, true, false, 25, 1},
        {1, 1, true, true, -1, 0},   {2, 0, true, false, 25, 1}, {1, 2, true, true, -1, 0},
        {1, -1, true, true, -1, 0},
    };
    for (const Case& c : cases) {
        Tutorial t;
        t.store().set_int("play_help_boost_motion", c.boost_seen);
        t.store().set_int("play_help_slow_motion", c.slow_seen);
        t.frames(1);
        SCOPED_TRACE(std::to_string(c.boost_seen) + std::to_string(c.slow_seen));
        EXPECT_EQ(t.hud_boost->active_self(), c.boost_pallet_shown);
        EXPECT_EQ(t.hud_slow->active_self(), c.slow_pallet_shown);
        if (c.page_at < 0) {
            t.until_game_time(40);
            EXPECT_FALSE(t.help_main->active_self());
            continue;
        }
        t.until_game_time(c.page_at - 0.1);
        EXPECT_FALSE(t.help_main->active_self());
        t.until_game_time(c.page_at + 0.05);
        EXPECT_TRUE(t.page(c.page));
        EXPECT_FALSE(t.page(1 - c.page));
    }
}

TEST(BoostTutorial, ShortAndDiagonalSwipesDoNotDismiss) {
    struct Case {
        Vec2 d;
        bool dismisses;
    };
    // {39, 40} is about 55.9 long and mostly vertical, so it closes the page; {40, 40} is longer,
    // but its vertical part is not the larger one.
    const Case cases[] = {
        {{0, 50}, false}, {{0, 51}, true}, {{40, 40}, false}, {{39, 40}, true}, {{60, 10}, false}};
    for (const Case& c : cases) {
        Tutorial t;
        t.until_game_time(15.05);
        ASSERT_TRUE(t.page(0));
        t.gesture({640, 300}, Vec2{640, 300} + c.d);
        SCOPED_TRACE(std::to_string(c.d.x) + "," + std::to_string(c.d.y));
        EXPECT_EQ(!t.page(0), c.dismisses);
    }
}

}  // namespace
}  // namespace skv::test
