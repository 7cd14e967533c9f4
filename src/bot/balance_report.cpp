/*
 * Turns the results of a balance sweep into one HTML page, returned as a string with its styles
 * and SVG drawings inline. The two charts and the table read the grouped summary, while the maps
 * read the single death points of the results and the track outlines. Each drawing helper returns
 * a complete svg element and keeps no state between calls, so the page is put together by
 * appending them in reading order. Ordered maps do the grouping, and the drawing loops depend on
 * that order to notice where a new level or skill begins.
 */
#include "bot/balance_report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "bot/balance_plan.hpp"
#include "menus/bike_selection.hpp"

namespace skv {

namespace {

// Indexed by outcome, in step with the labels below and with BalanceSummary::kOutcomes. A new
// outcome needs an entry in both arrays, and complete has to stay first because the bar chart
// prints outcomes[0] as the complete share.
constexpr const char* kOutcomeColours[] = {"#2e9e5b", "#9ccc65", "#ffca28",
                                           "#ff8f00", "#d84343", "#9e9e9e"};
constexpr const char* kOutcomeLabels[] = {"complete",     "without stars", "without checkpoints",
                                          "without both", "failed",        "racing (no end)"};
// Taken in turn, modulo 6, so a seventh skill gets the first colour again.
constexpr const char* kSkillColours[] = {"#d84343", "#ff8f00", "#2e7dd7",
                                         "#2e9e5b", "#8e44ad", "#546e7a"};

// Formats a number for SVG attributes and for text. A value that is not finite prints as zero, so
// no "nan" reaches a coordinate. A value that would round to zero is set to zero first, which
// drops its minus sign: -0.04 with one decimal is under the 0.05 limit and gives "0.0", not
// "-0.0".
std::string num(double v, int decimals) {
    if (!std::isfinite(v)) v = 0;
    if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0;
    char b[48];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

// Replaces the characters that HTML would read as markup. It goes through the input once, so the
// ampersands it writes are not escaped again. Track names and death causes pass through here
// before they enter the page.
std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// These colours are repeated in the legend above the maps, so change both together. A cause not
// listed here is drawn in grey.
const char* cause_colour(const std::string& cause) {
    if (cause == "traffic") return "#d84343";
    if (cause == "hurdle") return "#ff8f00";
    if (cause == "fuel") return "#2e7dd7";
    return "#555";
}

// Outcome shares per level and skill, summed over the bikes.
std::string outcome_chart(const BalanceSummary& summary) {
    using Key = std::pair<int, int>;  // level, skill
    // The key sorts by level and then skill, so all rows of a level are adjacent. The level count
    // and the level headings below compare each row with the one before and need this.
    std::map<Key, BalanceSummary::Row> rows;
    for (const BalanceSummary::Row& r : summary.rows()) {
        BalanceSummary::Row& t = rows[{r.level, r.skill}];
        t.level = r.level;
        t.skill = r.skill;
        t.races += r.races;
        for (size_t i = 0; i < r.outcomes.size(); ++i) t.outcomes[i] += r.outcomes[i];
    }
    // A row takes 18 + 6 = 24 pixels. Two levels with three skills each give a height of 40 + 6 ×
    // 24 + 2 × 14 + 20 = 232.
    const int left = 130, width = 640, bar = 18, gap = 6, level_gap = 14, top = 40;
    int levels = 0, last = -1;
    for (const auto& [key, r] : rows)
        if (key.first != last) {
            ++levels;
            last = key.first;
        }
    int height = top + int(rows.size()) * (bar + gap) + levels * level_gap + 20;
    std::string o = "<svg class=\"chart\" viewBox=\"0 0 900 " + std::to_string(height) +
                    "\" width=\"900\" height=\"" + std::to_string(height) +
                    "\" role=\"img\" aria-label=\"Outcome shares per level\">\n";
    // Legend.
    for (size_t i = 0, x = 4; i < BalanceSummary::kOutcomes.size(); ++i) {
        o += "<rect x=\"" + std::to_string(x) + "\" y=\"8\" width=\"12\" height=\"12\" fill=\"" +
             kOutcomeColours[i] + "\"/><text x=\"" + std::to_string(x + 16) +
             "\" y=\"18\" class=\"small\">" + kOutcomeLabels[i] + "</text>\n";
        // For "complete", with 8 letters, the step is 16 + 56 + 18 = 90, so the next entry starts
        // at x = 94.
        x += 16 + std::strlen(kOutcomeLabels[i]) * 7 + 18;  // about 7 pixels a letter
    }
    int y = top;
    last = -1;
    for (const auto& [key, r] : rows) {
        // The first row of a level writes its heading; the gap goes between levels, not above the
        // first.
        if (key.first != last) {
            if (last != -1) y += level_gap;
            last = key.first;
            o += "<text x=\"4\" y=\"" + std::to_string(y + 13) + "\" class=\"bold\">Level " +
                 std::to_string(key.first) + "</text>\n";
        }
        o += "<text x=\"" + std::to_string(left - 8) + "\" y=\"" + std::to_string(y + 13) +
             "\" text-anchor=\"end\" class=\"small\">skill " + BalancePlan::skill_text(key.second) +
             "</text>\n";
        double x = left;
        for (size_t i = 0; i < r.outcomes.size(); ++i) {
            // Each outcome gets its share of the 640 pixels: 5 of 20 races are 160 wide.
            double w = r.races > 0 ? double(r.outcomes[i]) / r.races * width : 0;
            // Skipping empty shares also keeps a group without races away from the division by
            // r.races in the tooltip.
            if (w <= 0) continue;
            o += "<rect x=\"" + num(x, 2) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                 num(w, 2) + "\" height=\"" + std::to_string(bar) + "\" fill=\"" +
                 kOutcomeColours[i] + "\"><title>" + kOutcomeLabels[i] + ": " +
                 num(100.0 * r.outcomes[i] / r.races, 1) + "% of " + std::to_string(r.races) +
                 " races</title></rect>\n";
            // The unrounded width is added, so the rounding of the printed numbers does not build
            // up along the bar.
            x += w;
        }
        o += "<text x=\"" + std::to_string(left + width + 8) + "\" y=\"" + std::to_string(y + 13) +
             "\" class=\"small\">" + num(100.0 * r.outcomes[0] / std::max(r.races, 1), 0) +
             "% complete</text>\n";
        y += bar + gap;
    }
    o += "</svg>\n";
    return o;
}

// Mean cash per race of each bike and skill, plotted over the bike's price.
std::string cash_chart(const BalanceSummary& summary) {
    // With the skill first in the key, the points of one line come out together and in bike order.
    // Cash and races are summed over the levels before dividing, so a level with more races weighs
    // more in the mean.
    std::map<std::pair<int, int>, std::pair<long long, int>> sums;  // (skill, bike)
    // Starting at 1 keeps the logarithm below finite and the axis top above zero, even when no
    // race earned cash.
    double top_cash = 1;
    for (const BalanceSummary::Row& r : summary.rows()) {
        auto& s = sums[{r.skill, r.bike}];
        s.first += r.cash;
        s.second += r.races;
    }
    for (const auto& [key, s] : sums)
        top_cash = std::max(top_cash, double(s.first) / std::max(s.second, 1));
    // A round top for the y axis.
    double step = std::pow(10.0, std::floor(std::log10(top_cash)));
    // Rounds up to a whole multiple of the leading power of ten: 3400 has a step of 1000 and gives
    // a top of 4000.
    double y_top = std::ceil(top_cash / step) * step;
    // The axis ends at the last bike's price, so that bike has to be the dearest, or another would
    // land beyond the right edge.
    const double x_top = model_selection::price(model_selection::kBikes - 1);
    const int left = 80, right = 820, top = 30, bottom = 370;
    auto px = [&](double price) { return left + price / x_top * (right - left); };
    // SVG y grows downwards, so cash is subtracted from the bottom. With a top of 4000, a cash of
    // 1000 lies at 370 - 0.25 × 340 = 285.
    auto py = [&](double cash) { return bottom - cash / y_top * (bottom - top); };
    std::string o =
        "<svg class=\"chart\" viewBox=\"0 0 900 420\" width=\"900\" height=\"420\" role=\"img\" "
        "aria-label=\"Cash per race against the bike's price\">\n";
    o += "<line x1=\"" + std::to_string(left) + "\" y1=\"" + std::to_string(bottom) + "\" x2=\"" +
         std::to_string(right) + "\" y2=\"" + std::to_string(bottom) +
         "\" class=\"axis\"/>\n<line x1=\"" + std::to_string(left) + "\" y1=\"" +
         std::to_string(top) + "\" x2=\"" + std::to_string(left) + "\" y2=\"" +
         std::to_string(bottom) + "\" class=\"axis\"/>\n";
    for (int i = 0; i <= 4; ++i) {
        double c = y_top * i / 4;
        o += "<line x1=\"" + std::to_string(left) + "\" y1=\"" + num(py(c), 1) + "\" x2=\"" +
             std::to_string(right) + "\" y2=\"" + num(py(c), 1) + "\" class=\"grid\"/>" +
             "<text x=\"" + std::to_string(left - 6) + "\" y=\"" + num(py(c) + 4, 1) +
             "\" text-anchor=\"end\" class=\"small\">" + num(c, 0) + "</text>\n";
    }
    for (int b = 0; b < model_selection::kBikes; ++b) {
        double x = px(model_selection::price(b));
        o += "<text x=\"" + num(x, 1) + "\" y=\"" + std::to_string(bottom + 18) +
             "\" text-anchor=\"middle\" class=\"small\">bike " + std::to_string(b + 1) + " (" +
             std::to_string(model_selection::price(b)) + "$)</text>\n";
    }
    o += "<text x=\"" + std::to_string((left + right) / 2) +
         "\" y=\"410\" text-anchor=\"middle\" class=\"small\">bike price</text>\n"
         "<text x=\"14\" y=\"" +
         std::to_string((top + bottom) / 2) + "\" transform=\"rotate(-90 14 " +
         std::to_string((top + bottom) / 2) +
         ")\" text-anchor=\"middle\" class=\"small\">mean cash per race</text>\n";
    // A skill of -1 means that no line has been started. `legend` counts the finished lines and
    // picks both the colour and the legend place of the current one.
    int skill = -1, legend = 0;
    std::string line, dots;
    // Writes the collected line and its legend entry, then moves on to the next colour. The dots
    // are appended after the polyline so that they are painted over it; they were coloured with
    // the same `legend` value, which must not change before this point.
    auto flush = [&]() {
        if (skill < 0) return;
        const char* colour = kSkillColours[legend % 6];
        o += "<polyline fill=\"none\" stroke=\"" + std::string(colour) +
             "\" stroke-width=\"2\" points=\"" + line + "\"/>\n" + dots;
        o += "<rect x=\"" + std::to_string(left + 12 + legend * 110) + "\" y=\"8\" width=\"12\" " +
             "height=\"12\" fill=\"" + colour + "\"/><text x=\"" +
             std::to_string(left + 28 + legend * 110) + "\" y=\"18\" class=\"small\">skill " +
             BalancePlan::skill_text(skill) + "</text>\n";
        ++legend;
    };
    for (const auto& [key, s] : sums) {
        if (key.first != skill) {
            flush();
            skill = key.first;
            line.clear();
            dots.clear();
        }
        double cash = double(s.first) / std::max(s.second, 1);
        // Bikes count from 1 in the results but from 0 in model_selection, hence the - 1.
        double x = px(model_selection::price(key.second - 1)), y = py(cash);
        line += (line.empty() ? "" : " ") + num(x, 1) + "," + num(y, 1);
        double price = model_selection::price(key.second - 1);
        // A price of 5000 at 1200 cash per race is 4.17, rounded up to 5 races. The price is
        // tested first, so a free bike counts as owned whatever it earns, and without any cash
        // there is no division.
        std::string races_to_buy =
            price <= 0 ? "owned from the start"
            : cash > 0 ? num(std::ceil(price / cash), 0) + " races of this kind pay for it"
                       : "never paid for at this rate";
        dots += "<circle cx=\"" + num(x, 1) + "\" cy=\"" + num(y, 1) + "\" r=\"4\" fill=\"" +
                kSkillColours[legend % 6] + "\"><title>bike " + std::to_string(key.second) +
                ", skill " + BalancePlan::skill_text(key.first) + ": " + num(cash, 1) +
                " cash per race; " + races_to_buy + "</title></circle>\n";
    }
    // The loop writes a line when the next skill begins, so the last one has to be written here.
    flush();
    o += "</svg>\n";
    return o;
}

// A level's track seen from above, with its death points.
std::string track_map(const BalanceReport::Track* track, int level,
                      const std::vector<const BalanceResult::Death*>& deaths) {
    // The box starts inside out, so the first point sets all four sides, and x0 > x1 later still
    // tells that there was no point at all.
    float x0 = 1e30f, x1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
    auto grow = [&](float x, float z) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        z0 = std::min(z0, z);
        z1 = std::max(z1, z);
    };
    if (track)
        for (size_t i = 0; i < track->x.size(); ++i) grow(track->x[i], track->z[i]);
    // Deaths widen the box too, so those off the track, or on a level without a track, stay in the
    // picture.
    for (const BalanceResult::Death* d : deaths) grow(d->x, d->z);
    // With nothing to show, a square of 100 by 100 around the origin stands in.
    if (x0 > x1) x0 = z0 = -50, x1 = z1 = 50;
    const float margin = 30;
    x0 -= margin;
    z0 -= margin;
    x1 += margin;
    z1 += margin;
    const float w = x1 - x0, h = z1 - z0;
    // One scale for both axes keeps the track's proportions; the longer side fills 400 of the 420
    // pixels, with 10 left at each edge. A track of 340 by 140 grows to 400 by 200 with its
    // margins and gets a scale of 1. The margins also keep the divisor at 60 or more, even for a
    // single point.
    const float scale = 400 / std::max(w, h);
    // North (+z) is up on the map.
    auto mx = [&](float x) { return num(10 + (x - x0) * scale, 1); };
    auto my = [&](float z) { return num(10 + (z1 - z) * scale, 1); };
    std::string o =
        "<svg class=\"map\" viewBox=\"0 0 420 420\" width=\"420\" height=\"420\" role=\"img\" "
        "aria-label=\"Track of level " +
        std::to_string(level) + " with death points\">\n<rect x=\"0\" y=\"0\" width=\"420\" " +
        "height=\"420\" fill=\"#eef3e8\"/>\n";
    // SVG paints in document order: the road, its dashed middle line, the start and finally the
    // deaths on top.
    if (track && !track->x.empty()) {
        std::string pts;
        for (size_t i = 0; i < track->x.size(); ++i)
            pts += (i ? " " : "") + mx(track->x[i]) + "," + my(track->z[i]);
        // A polygon joins its last point to the first, which closes a circuit; a polyline leaves
        // the ends open.
        const char* shape = track->closed ? "polygon" : "polyline";
        // The road is three lanes of 14.5 wide on either side of the middle.
        o += "<" + std::string(shape) + " fill=\"none\" stroke=\"#5d6770\" stroke-width=\"" +
             num(std::max(2.0f, 43.5f * scale), 1) + "\" stroke-linejoin=\"round\" points=\"" +
             pts + "\"/>\n";
        o += "<" + std::string(shape) +
             " fill=\"none\" stroke=\"#f5f5f5\" stroke-width=\"1\" stroke-dasharray=\"4 4\" "
             "points=\"" +
             pts + "\"/>\n";
        o += "<circle cx=\"" + mx(track->x[0]) + "\" cy=\"" + my(track->z[0]) +
             "\" r=\"6\" fill=\"#222\"><title>start</title></circle>\n";
    }
    // The dots are partly transparent, so places where many riders die show up darker.
    for (const BalanceResult::Death* d : deaths)
        o += "<circle cx=\"" + mx(d->x) + "\" cy=\"" + my(d->z) + "\" r=\"3\" fill=\"" +
             cause_colour(d->cause) + "\" fill-opacity=\"0.6\"><title>" + escaped(d->cause) +
             "</title></circle>\n";
    o += "</svg>\n";
    return o;
}

}  // namespace

// The summary has to be made from the same results, since the opening sentence and the sections
// mix figures from both. A level without a matching track still gets a map of its deaths, and a
// track whose level has no results is left out.
std::string BalanceReport::html(const std::vector<BalanceResult>& results,
                                const BalanceSummary& summary, const std::vector<Track>& tracks) {
    std::string o =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Skarvello balance report</title>\n<style>\n"
        "body{font-family:sans-serif;margin:24px;color:#222;background:#fafafa}\n"
        "h1{font-size:22px}h2{font-size:18px;margin-top:32px}\n"
        "svg{background:#fff;border:1px solid #ddd;margin:6px 6px 6px 0}\n"
        ".small{font-size:11px;fill:#333}.bold{font-size:12px;font-weight:bold;fill:#222}\n"
        ".axis{stroke:#333;stroke-width:1}.grid{stroke:#e4e4e4;stroke-width:1}\n"
        ".maps{display:flex;flex-wrap:wrap}.maps figure{margin:0 12px 12px 0}\n"
        "table{border-collapse:collapse;font-size:12px}"
        "td,th{border:1px solid #ccc;padding:2px 6px;text-align:right}\n"
        ".dot{display:inline-block;width:10px;height:10px;border-radius:5px;margin:0 4px}\n"
        "</style>\n</head>\n<body>\n<h1>Skarvello balance report</h1>\n";
    // Adds up the death count of each result, while the map captions count the recorded points.
    long long deaths = 0;
    for (const BalanceResult& r : results) deaths += r.deaths;
    o += "<p>" + std::to_string(results.size()) + " races in " +
         std::to_string(summary.rows().size()) + " groups of level, bike and skill; " +
         std::to_string(deaths) + " deaths.</p>\n";

    o += "<h2>Outcome shares per level</h2>\n" + outcome_chart(summary);
    o += "<h2>Cash per race against the bike's price</h2>\n" + cash_chart(summary);

    o += "<h2>Where riders die</h2>\n<p><span class=\"dot\" style=\"background:#d84343\">"
         "</span>traffic <span class=\"dot\" style=\"background:#ff8f00\"></span>hurdle "
         "<span class=\"dot\" style=\"background:#2e7dd7\"></span>fuel</p>\n"
         "<div class=\"maps\">\n";
    // Holds pointers into `results`, which must stay unchanged until the maps are written.
    std::map<int, std::vector<const BalanceResult::Death*>> by_level;
    for (const BalanceResult& r : results) {
        // Looked up before the inner loop, so a level without deaths still gets an entry and
        // therefore a map.
        auto& list = by_level[r.level];
        for (const BalanceResult::Death& d : r.death_points) list.push_back(&d);
    }
    for (const auto& [level, deaths_here] : by_level) {
        const Track* track = nullptr;
        // If several tracks carry the same level, the last one is used.
        for (const Track& t : tracks)
            if (t.level == level) track = &t;
        std::string name = track && !track->name.empty() ? " (" + escaped(track->name) + ")" : "";
        o += "<figure>\n" + track_map(track, level, deaths_here) + "<figcaption>Level " +
             std::to_string(level) + name + ": " + std::to_string(deaths_here.size()) +
             " deaths</figcaption>\n</figure>\n";
    }
    o += "</div>\n";

    // The headings must keep the order of the cells written below: four for the group, one per
    // outcome, then three means.
    o += "<h2>Summary</h2>\n<table>\n<tr><th>level</th><th>bike</th><th>skill</th>"
         "<th>races</th>";
    for (const char* l : kOutcomeLabels) o += "<th>" + std::string(l) + "</th>";
    o += "<th>mean cash</th><th>mean seconds</th><th>deaths per race</th></tr>\n";
    for (const BalanceSummary::Row& r : summary.rows()) {
        o += "<tr><td>" + std::to_string(r.level) + "</td><td>" + std::to_string(r.bike) +
             "</td><td>" + BalancePlan::skill_text(r.skill) + "</td><td>" +
             std::to_string(r.races) + "</td>";
        // The share is a fraction, so 0.25 prints as 25.0%.
        for (size_t i = 0; i < r.outcomes.size(); ++i)
            o += "<td>" + num(r.share(i) * 100, 1) + "%</td>";
        o += "<td>" + num(r.mean_cash(), 1) + "</td><td>" + num(r.mean_duration(), 1) +
             "</td><td>" + num(r.deaths_per_race(), 2) + "</td></tr>\n";
    }
    o += "</table>\n</body>\n</html>\n";
    return o;
}

}  // namespace skv
