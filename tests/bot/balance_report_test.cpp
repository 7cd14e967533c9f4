// The report page: one chart per view, every level's map, and nothing fetched from outside.

#include "bot/balance_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skv {
namespace {

size_t count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

TEST(BalanceReport, OneSvgPerChartAndNoExternalAddress) {
    std::vector<BalanceResult> results;
    for (int level : {1, 2})
        for (int bike : {1, 5})
            for (int race = 0; race < 3; ++race) {
                BalanceResult r;
                r.level = level;
                r.bike = bike;
                r.skill = race == 0 ? 200 : 1000;
                r.race = race;
                r.outcome = race == 0 ? "failed" : "complete";
                r.cash = 100 * bike + race;
                r.deaths = race == 0 ? 1 : 0;
                if (race == 0) r.death_points = {{10.0f * float(level), 50, "traffic"}};
                results.push_back(r);
            }
    // A name that needs escaping, and a level without results (left out).
    std::vector<BalanceReport::Track> tracks = {
        {1, "Harbour <night> & \"fog\"", true, {0, 100, 100, 0}, {0, 0, 100, 100}},
        {2, "Coast", false, {0, 0}, {0, 500}},
        {3, "Unused", true, {0, 10}, {0, 10}},
    };
    BalanceSummary summary(results);
    std::string html = BalanceReport::html(results, summary, tracks);

    // Outcome shares, cash against price, and a map per level with results.
    EXPECT_EQ(count(html, "<svg"), 4u);
    EXPECT_EQ(count(html, "</svg>"), 4u);
    EXPECT_EQ(count(html, "aria-label=\"Track of level"), 2u);
    EXPECT_EQ(count(html, "<title>traffic</title>"), 4u);
    EXPECT_EQ(count(html, "Unused"), 0u);
    EXPECT_NE(html.find("Harbour &lt;night&gt; &amp; &quot;fog&quot;"), std::string::npos);
    EXPECT_EQ(html.find("<night>"), std::string::npos);
    // Readable without a network: no address to fetch anything from.
    for (const char* outside : {"http:", "https:", "//", "src=", "href=", "@import", "url("})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    // Well-formed enough: the page and its parts close.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("</html>"), std::string::npos);
    for (const char* tag : {"svg", "figure", "table", "tr", "text", "title"})
        EXPECT_EQ(
            count(html, "<" + std::string(tag) + ">") + count(html, "<" + std::string(tag) + " "),
            count(html, "</" + std::string(tag) + ">"))
            << tag;
    // Every bike's price is on the cash chart.
    for (const char* price : {"(0$)", "(8500$)", "(19500$)", "(32500$)", "(50000$)"})
        EXPECT_NE(html.find(price), std::string::npos) << price;
    EXPECT_EQ(BalanceReport::html(results, summary, tracks), html) << "the same page every time";
}

}  // namespace
}  // namespace skv
