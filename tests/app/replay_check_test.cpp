// Comparing a replayed run's summary with the recorded one.

#include "app/replay_check.hpp"

#include <gtest/gtest.h>

#include "session/race_simulation.hpp"

namespace skv {
namespace {

// Feeds the checker pairs of one-line JSON summaries and reads back a text naming the first member
// whose written form differs; an empty text means the two agree. The second test builds summaries
// that differ in their two times alone, and expects the recorded form to be the same string for
// both.
TEST(ReplayCheck, NamesTheFirstFieldThatDiffers) {
    const std::string rec =
        R"({"level":1,"position":[1.000,2.000,3.000],"pickups":{"Star":2},"quit":false})";
    struct Case {
        std::string replayed;
        std::string difference;
    };
    const Case cases[] = {
        {rec, ""},
        {R"({"level":2,"position":[1.000,2.000,3.000],"pickups":{"Star":2},"quit":false})",
         R"(the run ended with "level":2, the recording with "level":1)"},
        {R"({"level":1,"position":[1.000,2.500,3.000],"pickups":{"Star":2},"quit":false})",
         R"(the run ended with "position":[1.000,2.500,3.000], the recording with "position":[1.000,2.000,3.000])"},
        {R"({"level":1,"position":[1.000,2.000,3.000],"pickups":{"Star":3},"quit":false})",
         R"(the run ended with "Star":3}, the recording with "Star":2})"},
        {R"({"level":1,"position":[1.000,2.000,3.000],"pickups":{"Star":2},"quit":false,"x":1})",
         R"(the run ended with "x":1}, the recording with "quit":false})"},
        {"", R"(the run ended with (nothing), the recording with "level":1)"},
    };
    for (const Case& c : cases) {
        std::string d = ReplayCheck::difference(rec, c.replayed);
        // Just the start of the text is compared, as long as the expected part. An expected ""
        // would match any text that way, so the next check is what proves that equal summaries
        // give no difference.
        EXPECT_EQ(d.substr(0, c.difference.size()), c.difference) << c.replayed;
        EXPECT_EQ(d.empty(), c.difference.empty());
    }
}

TEST(ReplayCheck, TheRecordedSummaryLeavesTheWallTimeOut) {
    SimulationSummary a, b;
    a.wall_seconds = 1.5;
    b.wall_seconds = 99;
    a.process_seconds = 2;
    b.process_seconds = 120;
    EXPECT_EQ(ReplayCheck::recorded_summary(a), ReplayCheck::recorded_summary(b));
    // Equality alone would also hold if the times were dropped; these finds show the members stay,
    // written as zero.
    EXPECT_NE(ReplayCheck::recorded_summary(a).find("\"wall_seconds\":0.0000"), std::string::npos);
    EXPECT_NE(ReplayCheck::recorded_summary(a).find("\"process_seconds\":0.0000"),
              std::string::npos);
}

}  // namespace
}  // namespace skv
