// The sweep's jobs: the ranges and lists of the command line, seeds and shards.

#include "bot/balance_plan.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace skv {
namespace {

// The limits 1 to 6 are passed in by the caller. "5,1-3" gives 1, 2, 3, 5: the list comes back
// sorted, not in the order typed.
TEST(BalancePlan, ParsesRangesAndLists) {
    struct Case {
        const char* text;
        std::vector<int> want;
    };
    const Case cases[] = {
        {"3", {3}},   {"1-6", {1, 2, 3, 4, 5, 6}}, {"1,3,5", {1, 3, 5}}, {"5,1-3", {1, 2, 3, 5}},
        {"4-4", {4}},
    };
    for (const Case& c : cases) {
        std::vector<int> out;
        std::string error;
        EXPECT_TRUE(BalancePlan::parse_range(c.text, 1, 6, "level numbers", out, error))
            << c.text << ": " << error;
        EXPECT_EQ(out, c.want) << c.text;
        EXPECT_EQ(BalancePlan::range_text(out), BalancePlan::range_text(c.want));
    }
    // Neighbouring numbers are joined into a run, while 5 has no neighbour in the list and stands
    // alone.
    EXPECT_EQ(BalancePlan::range_text({1, 2, 3, 5, 7, 8}), "1-3,5,7-8");
}

// Signs, blanks and empty items are refused rather than repaired. "1-3,2" fails because the range
// already contains 2.
TEST(BalancePlan, RefusesBadRangesSayingWhy) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"", "found ''"},          {"0", "'0' is out of range"}, {"1-7", "'1-7' is out of range"},
        {"6-2", "runs backwards"}, {"1,,2", "found '1,,2'"},     {"1-3,2", "2 is given twice"},
        {"a", "found 'a'"},        {"-1", "found '-1'"},         {"1-2-3", "found '1-2-3'"},
        {"+2", "found '+2'"},      {"99999999999", "found"},     {"2 ", "found '2 '"},
    };
    for (const Case& c : cases) {
        // 42 lies outside 1 to 6, so no accepted text could produce it; finding it afterwards
        // shows the list was not touched.
        std::vector<int> out{42};
        std::string error;
        EXPECT_FALSE(BalancePlan::parse_range(c.text, 1, 6, "level numbers", out, error)) << c.text;
        // A message has to carry both the expected range and the particular reason, whichever
        // check refused the text.
        EXPECT_NE(error.find("expected level numbers from 1 to 6"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
        EXPECT_EQ(out, std::vector<int>{42}) << "a refused text leaves the list alone";
    }
}

// Skills are whole thousandths, so 0.125 becomes 125 and equal skills compare exactly. A fourth
// decimal has no place in this form, which is why "0.1234" is refused below.
TEST(BalancePlan, ParsesSkillsInThousandths) {
    std::vector<int> out;
    std::string error;
    ASSERT_TRUE(BalancePlan::parse_skills("0.2,0.5,0.8,1", out, error)) << error;
    EXPECT_EQ(out, (std::vector<int>{200, 500, 800, 1000}));
    // The list still holds four skills from the first parse; the new ones must replace them, not
    // join them.
    ASSERT_TRUE(BalancePlan::parse_skills("1.0,0,0.125", out, error)) << error;
    EXPECT_EQ(out, (std::vector<int>{0, 125, 1000}));
    EXPECT_EQ(BalancePlan::skills_text(out), "0,0.125,1");
    EXPECT_EQ(BalancePlan::skill_text(200), "0.2");
    EXPECT_EQ(BalancePlan::skill_text(50), "0.05");

    // "0.5,0.50" is one skill written twice, as both are 500. "0,5" is read as the two skills 0
    // and 5, and 5 is too large.
    for (const char* bad : {"", "1.5", "2", "-0.5", ".5", "0.", "0.1234", "0.5,0.50", "1e-1", "0,5",
                            "0.2;0.5", "nan"}) {
        EXPECT_FALSE(BalancePlan::parse_skills(bad, out, error)) << bad;
        EXPECT_NE(error.find("expected skills from 0 to 1"), std::string::npos) << error;
    }
}

// K counts from 1 to N, so with four shards both 0 and 5 are refused.
TEST(BalancePlan, ParsesShards) {
    int k = 0, n = 0;
    std::string error;
    ASSERT_TRUE(BalancePlan::parse_shard("3/8", k, n, error)) << error;
    EXPECT_EQ(k, 3);
    EXPECT_EQ(n, 8);
    for (const char* bad : {"0/4", "5/4", "1/0", "4", "1/2/3", "a/b", "/4", "1/", "1/100001"}) {
        EXPECT_FALSE(BalancePlan::parse_shard(bad, k, n, error)) << bad;
        EXPECT_NE(error.find("expected a shard K/N"), std::string::npos) << error;
    }
}

// The grid has 2 levels, 2 bikes, 2 skills and 3 races, which makes 24 jobs.
BalancePlan small_plan() {
    BalancePlan p;
    p.levels = {1, 3};
    p.bikes = {2, 5};
    p.skills = {200, 1000};
    p.races = 3;
    return p;
}

// Checks that job and index_of are inverses over the whole grid. The two sets drop duplicates, so
// 24 entries in each mean that no combination and no seed occurs twice.
TEST(BalancePlan, JobsCoverTheGridOnceInOrder) {
    BalancePlan p = small_plan();
    ASSERT_EQ(p.job_count(), 24u);
    std::set<std::tuple<int, int, int, int>> seen;
    std::set<uint64_t> seeds;
    for (size_t i = 0; i < p.job_count(); ++i) {
        BalanceJob j = p.job(i);
        EXPECT_EQ(j.index, i);
        seen.insert({j.level, j.bike, j.skill, j.race});
        seeds.insert(j.seed);
        // 99 is no valid index of this plan, so the comparison below holds only if index_of wrote
        // its result.
        size_t back = 99;
        ASSERT_TRUE(p.index_of(j.level, j.bike, j.skill, j.race, back));
        EXPECT_EQ(back, i);
    }
    EXPECT_EQ(seen.size(), 24u);
    EXPECT_EQ(seeds.size(), 24u) << "every race has a seed of its own";
    // The race number runs fastest, then skill, bike and level.
    EXPECT_EQ(p.job(0).race, 0);
    // With 3 races per skill the skill changes every 3 jobs, the bike every 6 and the level every
    // 12.
    EXPECT_EQ(p.job(3).skill, 1000);
    EXPECT_EQ(p.job(6).bike, 5);
    EXPECT_EQ(p.job(12).level, 3);
    size_t ignored = 0;
    // Values off the grid are not found: level 2 lies between the listed levels, race 3 is just
    // past the last race 2, and skill 500 is not in the list.
    EXPECT_FALSE(p.index_of(2, 2, 200, 0, ignored));
    EXPECT_FALSE(p.index_of(1, 2, 200, 3, ignored));
    EXPECT_FALSE(p.index_of(1, 2, 500, 0, ignored));
}

// A seed depends on level, bike, skill and race, not on the job's index. The race compared here is
// job 12 + 6 + 3 + 1 = 22 in the first sweep and 20 + 10 + 1 = 31 in the second, so a seed made
// from the index would differ.
TEST(BalancePlan, SeedsFollowTheRaceNotTheSweep) {
    BalancePlan a = small_plan();
    BalancePlan b = small_plan();
    b.levels = {3};
    b.races = 10;
    // Race 1 of level 3, bike 5, skill 1 has the same seed in both sweeps.
    size_t ia = 0, ib = 0;
    ASSERT_TRUE(a.index_of(3, 5, 1000, 1, ia));
    ASSERT_TRUE(b.index_of(3, 5, 1000, 1, ib));
    EXPECT_EQ(a.job(ia).seed, b.job(ib).seed);
    EXPECT_EQ(a.job(ia).seed, BalancePlan::seed_of(3, 5, 1000, 1));
    EXPECT_NE(BalancePlan::seed_of(3, 5, 1000, 1), BalancePlan::seed_of(3, 5, 1000, 2));
    // Swapping level and bike must change the seed, which a plain sum of the four values would not
    // do.
    EXPECT_NE(BalancePlan::seed_of(1, 2, 0, 0), BalancePlan::seed_of(2, 1, 0, 0));
}

// The counts cover one shard, an uneven split, one job per shard and more shards than jobs. 24
// jobs in 5 shards make sizes of 4 and 5; in 30 shards, 6 stay empty.
TEST(BalancePlan, ShardsSplitTheJobsEvenly) {
    BalancePlan p = small_plan();
    for (int n : {1, 5, 24, 30}) {
        std::vector<int> times(p.job_count(), 0);
        size_t smallest = 1000, largest = 0;
        for (int k = 1; k <= n; ++k) {
            BalancePlan s = p;
            s.shard = k;
            s.shards = n;
            std::vector<BalanceJob> jobs = s.shard_jobs();
            smallest = std::min(smallest, jobs.size());
            largest = std::max(largest, jobs.size());
            // The index counts within the whole plan, not within the shard, so the jobs of
            // different shards can be tallied in one vector.
            for (const BalanceJob& j : jobs) ++times[j.index];
        }
        for (int t : times) EXPECT_EQ(t, 1) << n << " shards";
        EXPECT_LE(largest - smallest, 1u) << n << " shards";
    }
}

}  // namespace
}  // namespace skv
