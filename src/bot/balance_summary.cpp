/*
 * Groups race results by level, bike and skill, then prints the groups as CSV or as an aligned
 * table. The constructor sorts the results and adds each one to the row of its group, keeping sums
 * and counts only. Shares and means are divided out of those sums whenever they are asked for, so
 * both outputs rest on the same figures.
 */
#include "bot/balance_summary.hpp"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "bot/balance_plan.hpp"

namespace skv {

namespace {

// `f` must hold exactly one conversion, and it must take a double.
std::string format(const char* f, double v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

}  // namespace

// An empty row or an index past the last outcome gives 0. With 3 of 8 races in a column the share
// is 0.375.
double BalanceSummary::Row::share(size_t outcome) const {
    return races > 0 && outcome < outcomes.size() ? double(outcomes[outcome]) / races : 0;
}

double BalanceSummary::Row::mean_cash() const {
    return races > 0 ? double(cash) / races : 0;
}

double BalanceSummary::Row::mean_duration() const {
    return races > 0 ? duration / races : 0;
}

double BalanceSummary::Row::deaths_per_race() const {
    return races > 0 ? double(deaths) / races : 0;
}

size_t BalanceSummary::outcome_index(std::string_view outcome) {
    for (size_t i = 0; i < kOutcomes.size(); ++i)
        if (kOutcomes[i] == outcome) return i;
    return kOutcomes.size();
}

BalanceSummary::BalanceSummary(const std::vector<BalanceResult>& results) {
    // Sums in race order within a row, so that the same results give the same figures.
    std::vector<const BalanceResult*> sorted;
    // Pointers spare copying each result with its death points. They are used only inside this
    // constructor, while `results` is alive.
    sorted.reserve(results.size());
    for (const BalanceResult& r : results) sorted.push_back(&r);
    std::sort(sorted.begin(), sorted.end(), [](const BalanceResult* a, const BalanceResult* b) {
        return std::tie(a->level, a->bike, a->skill, a->race) <
               std::tie(b->level, b->bike, b->skill, b->race);
    });
    for (const BalanceResult* r : sorted) {
        // Sorting put equal groups side by side, so comparing with the last row is enough. Level,
        // bike and skill of (1,1,500), (1,1,500), (1,2,500) give two rows, with 2 races and 1.
        if (rows_.empty() || rows_.back().level != r->level || rows_.back().bike != r->bike ||
            rows_.back().skill != r->skill) {
            Row row;
            row.level = r->level;
            row.bike = r->bike;
            row.skill = r->skill;
            rows_.push_back(row);
        }
        Row& row = rows_.back();
        ++row.races;
        size_t o = outcome_index(r->outcome);
        // A race with an unknown outcome still counts in `races` and the sums, so the shares of
        // its row add up to less than 1.
        if (o < kOutcomes.size()) ++row.outcomes[o];
        row.cash += r->cash;
        row.deaths += r->deaths;
        row.duration += r->duration;
    }
}

std::string BalanceSummary::csv() const {
    std::string out = "level,bike,skill,races";
    // Names and cells both follow kOutcomes, so the columns stay in step if it changes.
    for (std::string_view o : kOutcomes) out += ",share_" + std::string(o);
    out += ",mean_cash,mean_duration,deaths_per_race\n";
    for (const Row& r : rows_) {
        out += std::to_string(r.level) + "," + std::to_string(r.bike) + "," +
               BalancePlan::skill_text(r.skill) + "," + std::to_string(r.races);
        for (size_t i = 0; i < kOutcomes.size(); ++i) out += "," + format("%.4f", r.share(i));
        out += "," + format("%.2f", r.mean_cash()) + "," + format("%.3f", r.mean_duration()) + "," +
               format("%.4f", r.deaths_per_race()) + "\n";
    }
    return out;
}

std::string BalanceSummary::table() const {
    // Must keep the order and number of kOutcomes: the heads come from this list, the cells below
    // from that one.
    static constexpr const char* kHeads[] = {"complete", "no stars", "no checks",
                                             "no both",  "failed",   "racing"};
    std::string out;
    char b[256];
    std::snprintf(b, sizeof b, "%5s %4s %5s %6s", "level", "bike", "skill", "races");
    out += b;
    for (const char* h : kHeads) {
        std::snprintf(b, sizeof b, " %9s", h);
        out += b;
    }
    std::snprintf(b, sizeof b, " %9s %9s %7s\n", "cash", "seconds", "deaths");
    out += b;
    for (const Row& r : rows_) {
        std::snprintf(b, sizeof b, "%5d %4d %5s %6d", r.level, r.bike,
                      BalancePlan::skill_text(r.skill).c_str(), r.races);
        out += b;
        for (size_t i = 0; i < kOutcomes.size(); ++i) {
            // Eight places and the percent sign fill the nine of the heading. One race in three
            // shows as 33.3%, where the CSV has 0.3333.
            std::snprintf(b, sizeof b, " %8.1f%%", r.share(i) * 100);
            out += b;
        }
        std::snprintf(b, sizeof b, " %9.1f %9.1f %7.2f\n", r.mean_cash(), r.mean_duration(),
                      r.deaths_per_race());
        out += b;
    }
    return out;
}

}  // namespace skv
