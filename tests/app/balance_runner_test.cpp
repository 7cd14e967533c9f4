// The pool of race worlds: results in job order, failures named, and the race's own counts.

#include "app/balance_runner.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "scenes/scene_catalog.hpp"

namespace skv {
namespace {

// Only the race count is set, so every other axis keeps the plan's defaults; the failure test
// below counts on level 1, bike 1 and skill 1 being among them.
std::vector<BalanceJob> jobs_of(int n) {
    BalancePlan p;
    p.races = n;
    return p.shard_jobs();
}

TEST(BalanceRunner, ResultsFollowTheJobsNotTheFinish) {
    std::vector<BalanceJob> jobs = jobs_of(24);
    // Early jobs take longest, so they finish last.
    RaceRunner slow_first = [](const BalanceJob& j) {
        // Race 1 sleeps 46 ms and race 20 only 8 ms, so with six workers the finishing order
        // differs from the job order. A pool that appended results as they came in would fail the
        // index checks below.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * (24 - j.race)));
        BalanceResult r;
        r.race = j.race;
        r.seed = j.seed;
        return r;
    };
    // The progress callback appends without a lock, so the test relies on run() never calling it
    // from two threads at once.
    std::vector<size_t> seen;
    std::vector<BalanceResult> out =
        BalanceRunner::run(jobs, slow_first, 6, [&seen](size_t d) { seen.push_back(d); });
    ASSERT_EQ(out.size(), jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_EQ(out[i].race, jobs[i].race);
        EXPECT_EQ(out[i].seed, jobs[i].seed);
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), jobs.size());
    // Equal neighbours are allowed, falling counts are not; the last report must be the full job
    // count.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
    // No jobs, no threads needed.
    EXPECT_TRUE(BalanceRunner::run({}, slow_first, 4, {}).empty());
}

TEST(BalanceRunner, AFailedRaceStopsTheRunAndIsNamed) {
    std::vector<BalanceJob> jobs = jobs_of(40);
    RaceRunner fails = [](const BalanceJob& j) {
        // One race of the forty throws, so the message can name no other job.
        if (j.race == 7) throw std::runtime_error("no level 1");
        return BalanceResult{};
    };
    try {
        BalanceRunner::run(jobs, fails, 3, {});
        // Reached only when run() returns normally, which would mean the worker's exception was
        // swallowed.
        FAIL() << "the failure was not reported";
    } catch (const std::runtime_error& e) {
        // The rethrown message must hold both the job's coordinates and the text of the original
        // exception, since either alone would not tell which race broke and why.
        EXPECT_NE(std::string(e.what()).find("race 7 of level 1, bike 1, skill 1"),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("no level 1"), std::string::npos) << e.what();
    }
}

TEST(BalanceRunner, ReadsDeathsLapsAndTheEndFromEvents) {
    // The last line has no newline at its end, and the crash effect is there to show that it adds
    // neither a death nor a lap.
    const std::string lines =
        "{\"frame\":1,\"type\":\"scene_load\",\"scene\":\"Level_1\",\"index\":3}\n"
        "{\"frame\":300,\"type\":\"death\",\"cause\":\"traffic\",\"x\":-14.5049,\"z\":"
        "812.3351}\n"
        "{\"frame\":301,\"type\":\"effect\",\"kind\":\"crash\"}\n"
        "{\"frame\":900,\"type\":\"effect\",\"kind\":\"lap\"}\n"
        "{\"frame\":1500,\"type\":\"death\",\"cause\":\"fuel\",\"x\":3.0000,\"z\":-2.0000}\n"
        "{\"frame\":2000,\"type\":\"effect\",\"kind\":\"finish\"}\n"
        "{\"frame\":2100,\"type\":\"outcome\",\"outcome\":\"complete\",\"score\":5}\n"
        "{\"frame\":2200,\"type\":\"failed\",\"score\":5}";
    BalanceResult r;
    long end = 0;
    BalanceRunner::read_events(lines, r, end);
    // The fuel death counts both as a death and as a fuel-out. The laps come to 2 because the
    // finish effect closes a lap just as the lap effect does.
    EXPECT_EQ(r.deaths, 2);
    EXPECT_EQ(r.fuel_outs, 1);
    EXPECT_EQ(r.laps, 2);
    EXPECT_EQ(end, 2100) << "the first outcome ends the race";
    ASSERT_EQ(r.death_points.size(), 2u);
    EXPECT_EQ(r.death_points[0].cause, "traffic");
    // Positions are kept to two decimals: -14.5049 becomes -14.5 and 812.3351 becomes 812.34.
    EXPECT_FLOAT_EQ(r.death_points[0].x, -14.5f);
    EXPECT_FLOAT_EQ(r.death_points[0].z, 812.34f);
}

TEST(BalanceRunner, TheStandardRaceIsTheSameEveryTime) {
    LevelList levels;
    std::string error;
    ASSERT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
    RaceRunner run = BalanceRunner::standard(levels, 30);
    BalancePlan p;
    p.bikes = {5};
    BalanceJob job = p.job(0);
    // One runner takes the same job twice, so state left over from the first race would show up as
    // a difference in the JSON.
    BalanceResult a = run(job), b = run(job);
    EXPECT_EQ(a.to_json(), b.to_json());
    EXPECT_EQ(a.level, 1);
    EXPECT_EQ(a.bike, 5);
    EXPECT_EQ(a.seed, job.seed);
    EXPECT_GT(a.duration, 0);
    EXPECT_LE(a.duration, 30.0);
    EXPECT_EQ(size_t(a.deaths), a.death_points.size());

    BalanceJob missing = job;
    // Only the level differs from the job that just ran, so the exception can come from nothing
    // but the lookup of level 9.
    missing.level = 9;
    EXPECT_THROW(run(missing), std::runtime_error);
}

}  // namespace
}  // namespace skv
