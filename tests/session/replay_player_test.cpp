// Playing a replay back: the recorded step lengths and inputs, fed before each step.

#include "session/replay_player.hpp"

#include <gtest/gtest.h>

#include "common/world.hpp"

namespace skv {
namespace {

// Builds small replays by hand and checks what the player gives back: the length of each step, and
// the input that a World sees when it is fed before stepping. Steps are numbered from 1 and stored
// as runs of equal length, so {0.25, 2} covers steps 1 and 2. Step 0 and steps past the end have
// length 0.
TEST(ReplayPlayer, GivesEveryStepItsRecordedLength) {
    Replay r;
    r.steps = {{0.25, 2}, {0.5, 1}, {0.125, 3}};
    ReplayPlayer player(r);
    const double want[] = {0, 0.25, 0.25, 0.5, 0.125, 0.125, 0.125, 0, 0};
    for (long f = 0; f < 9; ++f) EXPECT_EQ(player.step_seconds(f), want[f]) << "step " << f;
    EXPECT_EQ(player.step_seconds(3), 0.5);  // asked again from an earlier step
    for (long f = 0; f < 9; ++f) EXPECT_EQ(player.step_seconds(f), r.step_seconds(f));
}

TEST(ReplayPlayer, FeedsEachStepItsOwnInputInOrder) {
    Replay r;
    r.steps = {{1.0 / 60, 4}};
    r.screen = {720, 1280};
    using K = ReplayInput::Kind;
    r.inputs = {{1, K::down, {10, 20}, -1, ""},
                {2, K::move, {30, 20}, -1, ""},
                {2, K::up, {}, -1, ""},
                {3, K::back, {}, -1, ""},
                {3, K::screen, {800, 600}, -1, ""},
                {4, K::confirm, {}, -1, ""}};
    World w;
    ReplayPlayer player(r);
    player.start(w);
    EXPECT_EQ(w.input().screen_size(), (Vec2{720, 1280}));
    struct Want {
        TouchPhase phase;
        int touches;
        bool back, confirm;
    };
    // The move and the release are both recorded for step 2, but the world takes one pointer event
    // a step, so the release shows in step 3, beside that step's back key.
    const Want want[] = {{TouchPhase::began, 1, false, false},
                         {TouchPhase::moved, 1, false, false},
                         {TouchPhase::ended, 1, true, false},
                         {TouchPhase::ended, 0, false, true}};
    for (const Want& x : want) {
        EXPECT_FALSE(player.done(w));
        player.feed(w);
        // The clock still counts the finished steps here, so the coming step is one higher.
        w.step(player.step_seconds(w.clock().frame_count() + 1));
        EXPECT_EQ(w.input().touch_count(), x.touches) << w.clock().frame_count();
        if (x.touches) {
            EXPECT_EQ(w.input().touch().phase, x.phase) << w.clock().frame_count();
        }
        EXPECT_EQ(w.input().back_pressed(), x.back);
        EXPECT_EQ(w.input().confirm_pressed(), x.confirm);
    }
    EXPECT_TRUE(player.done(w));
    EXPECT_EQ(w.input().screen_size(), (Vec2{800, 600}));
    // The release carries no position of its own; the touch stays where the last move put it.
    EXPECT_EQ(w.input().touch().position, (Vec2{30, 20}));
}

}  // namespace
}  // namespace skv
