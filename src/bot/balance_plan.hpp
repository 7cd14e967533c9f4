#pragma once
// The races of a balance sweep, each with a seed of its own, and the part one shard runs.
//
// A sweep is every level × bike × skill × race index.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skv {

// One race of a sweep. Skills are kept in thousandths so that they print and compare exactly.
struct BalanceJob {
    size_t index = 0;  // place in the whole sweep, which orders the results
    int level = 1;
    int bike = 1;
    int skill = 1000;  // thousandths
    int race = 0;
    uint64_t seed = 0;
};

class BalancePlan {
  public:
    static constexpr int kMaxRaces = 1000000;
    static constexpr int kMaxShards = 100000;

    std::vector<int> levels{1};
    std::vector<int> bikes{1};
    std::vector<int> skills{1000};  // thousandths
    int races = 1;
    int shard = 1, shards = 1;  // this shard K of N

    // "3", "1-6", "1,3,5" or "1-3,5" within [lo, hi]; the numbers come out ascending, each
    // once. False with a message naming `what` otherwise.
    static bool parse_range(std::string_view text, int lo, int hi, std::string_view what,
                            std::vector<int>& out, std::string& error);
    // "0.2,0.5,0.8,1": skills from 0 to 1 with at most three decimals, in thousandths.
    static bool parse_skills(std::string_view text, std::vector<int>& out, std::string& error);
    // "K/N" with 1 <= K <= N <= kMaxShards.
    static bool parse_shard(std::string_view text, int& k, int& n, std::string& error);
    // "1-6", "1,3": the canonical text of a list (ranges for runs of consecutive numbers).
    static std::string range_text(const std::vector<int>& values);
    // "0.2,0.5,1".
    static std::string skills_text(const std::vector<int>& thousandths);
    // "0.2" for 200, "1" for 1000.
    static std::string skill_text(int thousandths);

    // The seed of a race: a mix of its level, bike, skill and race index, the same on every
    // machine and in every shard.
    static uint64_t seed_of(int level, int bike, int skill, int race);

    size_t job_count() const;
    // The job at a place of the whole sweep (index < job_count()).
    BalanceJob job(size_t index) const;
    // The jobs of this shard: every N-th job from the K-th, so that the shards take about the
    // same time whatever the levels cost.
    std::vector<BalanceJob> shard_jobs() const;
    // The place of a job in the whole sweep, or false when it is not one of the sweep's.
    bool index_of(int level, int bike, int skill, int race, size_t& out) const;
};

}  // namespace skv
