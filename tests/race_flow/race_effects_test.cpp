/*
 * Moves a lap counter by hand and checks when race_effects shows the finish confetti. The effects
 * component reads the counter through its lap_counter pointer, so a new Laps_covered has its
 * effect after one step.
 */
#include "race_flow/race_effects.hpp"

#include <gtest/gtest.h>

#include "common/world.hpp"
#include "ride/lap_counter.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

TEST(race_effects, TheFinishConfettiWaitsForTheLastLapsEnd) {
    World w;
    GameObject& line = w.create_object("lap_line");
    auto& laps = line.add_component<lap_complete>();
    laps.total_Laps = 3;
    GameObject& fx = w.create_object("effects");
    auto& e = fx.add_component<race_effects>();
    e.lap_counter = &line;
    GameObject& piece = w.create_object("confetti_0");
    e.confetti[0] = &piece;
    w.finish_setup();
    w.step(kFrame);
    struct Step {
        int covered;
        int laps_shown;
        bool finish;
    };
    // Laps_covered is the lap now driven: reaching total_Laps starts the last lap.
    for (Step s : {Step{2, 1, false}, Step{3, 2, false}, Step{4, 3, true}}) {
        SCOPED_TRACE(s.covered);
        // With total_Laps at 3, a count of 3 shows two laps done and no confetti; 4 shows the
        // third lap done and turns the piece on.
        laps.Laps_covered = s.covered;
        w.step(kFrame);
        EXPECT_EQ(e.laps_shown(), s.laps_shown);
        EXPECT_EQ(e.finish_shown(), s.finish);
        EXPECT_EQ(piece.active_self(), s.finish);
    }
}

}  // namespace
}  // namespace skv::test
