#pragma once
// A balance sweep as one self-contained HTML page of charts.
//
// Outcome shares per level, cash per race against each bike's price, and a map of each
// level's track with the points where riders died. Inline SVG and CSS only, so it opens in
// any browser without a network.

#include <string>
#include <vector>

#include "bot/balance_result.hpp"
#include "bot/balance_summary.hpp"

namespace skv {

class BalanceReport {
  public:
    // A level's track for the map: its waypoints on the ground plane, in path order.
    struct Track {
        int level = 0;
        std::string name;
        bool closed = true;
        std::vector<float> x, z;
    };

    // The page. Tracks of levels without results are left out; a level with results and
    // no track gets its death points alone.
    static std::string html(const std::vector<BalanceResult>& results,
                            const BalanceSummary& summary, const std::vector<Track>& tracks);
};

}  // namespace skv
