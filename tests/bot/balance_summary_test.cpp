// The sums per level × bike × skill, as CSV and as a table.

#include "bot/balance_summary.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skv {
namespace {

// Builds a result with only the fields that the sums use. The skill is in thousandths, so 500
// appears as 0.5 in the CSV, and n is the race number within its group.
BalanceResult race(int level, int bike, int skill, int n, const char* outcome, int cash, int deaths,
                   double seconds) {
    BalanceResult r;
    r.level = level;
    r.bike = bike;
    r.skill = skill;
    r.race = n;
    r.outcome = outcome;
    r.cash = cash;
    r.deaths = deaths;
    r.duration = seconds;
    return r;
}

// Four races of level 2 with bike 1 at skill 0.5 and one of level 1, given out of order.
std::vector<BalanceResult> fixture() {
    return {
        race(2, 1, 500, 3, "failed", 100, 2, 30),
        race(2, 1, 500, 0, "complete", 900, 0, 150),
        race(1, 4, 1000, 0, "racing", 0, 0, 900),
        race(2, 1, 500, 1, "complete", 700, 1, 160),
        race(2, 1, 500, 2, "without_stars", 300, 1, 140),
    };
}

// The rows come out ordered by level: level 1 is first although its only race stands third in the
// fixture.
TEST(BalanceSummary, SharesAndMeansPerGroup) {
    BalanceSummary s(fixture());
    ASSERT_EQ(s.rows().size(), 2u);
    const BalanceSummary::Row& first = s.rows()[0];
    EXPECT_EQ(first.level, 1);
    EXPECT_EQ(first.races, 1);
    EXPECT_DOUBLE_EQ(first.share(BalanceSummary::outcome_index("racing")), 1.0);

    const BalanceSummary::Row& r = s.rows()[1];
    EXPECT_EQ(r.level, 2);
    EXPECT_EQ(r.bike, 1);
    EXPECT_EQ(r.skill, 500);
    EXPECT_EQ(r.races, 4);
    EXPECT_DOUBLE_EQ(r.share(BalanceSummary::outcome_index("complete")), 0.5);
    EXPECT_DOUBLE_EQ(r.share(BalanceSummary::outcome_index("without_stars")), 0.25);
    EXPECT_DOUBLE_EQ(r.share(BalanceSummary::outcome_index("failed")), 0.25);
    EXPECT_DOUBLE_EQ(r.share(BalanceSummary::outcome_index("without_both")), 0.0);
    double total = 0;
    // Each race has one outcome, so the shares of a group add up to 1; an outcome missing from
    // kOutcomes would show here as a smaller total.
    for (size_t i = 0; i < BalanceSummary::kOutcomes.size(); ++i) total += r.share(i);
    EXPECT_DOUBLE_EQ(total, 1.0);
    // Over the four races cash is 2000 / 4 = 500, duration 480 / 4 = 120 and deaths 4 / 4 = 1. The
    // race of level 1 must not enter these sums.
    EXPECT_DOUBLE_EQ(r.mean_cash(), 500);
    EXPECT_DOUBLE_EQ(r.mean_duration(), 120);
    EXPECT_DOUBLE_EQ(r.deaths_per_race(), 1);
}

TEST(BalanceSummary, CsvAndTableHoldEveryGroup) {
    BalanceSummary s(fixture());
    // The whole text is compared, which fixes the column order and the decimals: four for shares
    // and deaths, two for cash, three for duration. Outcomes that did not occur keep their column
    // with 0.0000.
    EXPECT_EQ(s.csv(),
              "level,bike,skill,races,share_complete,share_without_stars,"
              "share_without_checkpoints,share_without_both,share_failed,share_racing,"
              "mean_cash,mean_duration,deaths_per_race\n"
              "1,4,1,1,0.0000,0.0000,0.0000,0.0000,0.0000,1.0000,0.00,900.000,0.0000\n"
              "2,1,0.5,4,0.5000,0.2500,0.0000,0.0000,0.2500,0.0000,500.00,120.000,1.0000\n");
    std::string table = s.table();
    // Only fragments are looked for, so the table's spacing may change without breaking the test.
    EXPECT_NE(table.find("complete"), std::string::npos);
    EXPECT_NE(table.find("50.0%"), std::string::npos);
    EXPECT_NE(table.find("500.0"), std::string::npos);
    // One line for the header and one for each of the two groups.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 3);
    // No results: a header alone.
    EXPECT_EQ(BalanceSummary({}).rows().size(), 0u);
}

}  // namespace
}  // namespace skv
