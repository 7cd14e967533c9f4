#pragma once
// The results of a balance sweep summed up per level × bike × skill, as CSV and as a table.
//
// Per group: the share of each outcome, mean cash earned, mean duration, deaths per race.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "bot/balance_result.hpp"

namespace skv {

class BalanceSummary {
  public:
    // The outcomes in the order of the columns.
    static constexpr std::array<std::string_view, 6> kOutcomes = {
        "complete", "without_stars", "without_checkpoints", "without_both", "failed", "racing"};

    struct Row {
        int level = 0, bike = 0, skill = 0;  // skill in thousandths
        int races = 0;
        std::array<int, kOutcomes.size()> outcomes{};  // races per outcome
        long long cash = 0, deaths = 0;
        double duration = 0;  // summed

        double share(size_t outcome) const;
        double mean_cash() const;
        double mean_duration() const;
        double deaths_per_race() const;
    };

    // Rows ordered by level, bike and skill, whatever the order of the results.
    explicit BalanceSummary(const std::vector<BalanceResult>& results);

    const std::vector<Row>& rows() const { return rows_; }
    // The index of an outcome's column, or kOutcomes.size() for an unknown one.
    static size_t outcome_index(std::string_view outcome);

    // A header line and one line per row.
    std::string csv() const;
    // The same, aligned for a terminal, shares as percentages.
    std::string table() const;

  private:
    std::vector<Row> rows_;
};

}  // namespace skv
