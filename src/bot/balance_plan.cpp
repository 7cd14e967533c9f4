/*
 * Turns the text options of a sweep into ascending integer lists and numbers every combination of
 * them, so that shards can run separate parts. The parsers write their outputs only when the whole
 * text is good, and otherwise return false with a message. The index lookup relies on the order
 * they leave, because it searches the same lists by bisection. Index to job and job to index are
 * inverses, so both must keep the race changing fastest and the level slowest.
 */
#include "bot/balance_plan.hpp"

#include <algorithm>
#include <charconv>

namespace skv {

namespace {

std::string shown(std::string_view s) {
    std::string out = "'";
    for (unsigned char c : s.substr(0, 60)) out += (c >= 0x20 && c < 0x7f) ? char(c) : '?';
    if (s.size() > 60) out += "...";
    return out + "'";
}

// Accepts digits only, so signs, spaces and empty pieces fail. Nine digits keep the value within
// an int, so from_chars cannot overflow and its result needs no check.
bool whole(std::string_view s, long long& out) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    std::from_chars(s.data(), s.data() + s.size(), out);
    return true;
}

// Keeps empty pieces: "1,,3" gives "1", "" and "3", and whole() then refuses the middle one. The
// views point into s and must not outlive its characters.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (;;) {
        size_t at = s.find(sep, from);
        parts.push_back(s.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// Each step can be undone, so different inputs never give the same output.
uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

bool BalancePlan::parse_range(std::string_view text, int lo, int hi, std::string_view what,
                              std::vector<int>& out, std::string& error) {
    std::string expected = "expected " + std::string(what) + " from " + std::to_string(lo) +
                           " to " + std::to_string(hi) + " as N, A-B or a list such as 1,3-5";
    std::vector<int> values;
    for (std::string_view part : split(text, ',')) {
        std::vector<std::string_view> ends = split(part, '-');
        long long a = 0, b = 0;
        // A lone number becomes the range from a to a. "-3" splits into "" and "3" and fails, so
        // negative numbers cannot be given.
        bool ok = ends.size() == 1   ? whole(ends[0], a) && (b = a, true)
                  : ends.size() == 2 ? whole(ends[0], a) && whole(ends[1], b)
                                     : false;
        if (!ok) {
            error = expected + ", found " + shown(text);
            return false;
        }
        // Both ends are tested before the loop below expands them, which limits a part to hi - lo
        // + 1 numbers.
        if (a < lo || b > hi || a > hi || b < lo) {
            error = expected + "; " + shown(part) + " is out of range";
            return false;
        }
        if (a > b) {
            error = expected + "; " + shown(part) + " runs backwards";
            return false;
        }
        for (long long v = a; v <= b; ++v) values.push_back(int(v));
    }
    // Sorting makes equal values neighbours: "1-3,2" becomes 1, 2, 2, 3 and is refused for its
    // second 2.
    std::sort(values.begin(), values.end());
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i] == values[i - 1]) {
            error =
                expected + "; " + std::to_string(values[i]) + " is given twice in " + shown(text);
            return false;
        }
    out = std::move(values);
    return true;
}

bool BalancePlan::parse_skills(std::string_view text, std::vector<int>& out, std::string& error) {
    const std::string expected =
        "expected skills from 0 to 1 with at most three decimals, as a list such as 0.2,0.5,1";
    std::vector<int> values;
    for (std::string_view part : split(text, ',')) {
        std::vector<std::string_view> pieces = split(part, '.');
        long long units = 0, fraction = 0;
        bool ok = pieces.size() <= 2 && whole(pieces[0], units) && pieces[0].size() <= 1;
        if (ok && pieces.size() == 2) {
            ok = !pieces[1].empty() && pieces[1].size() <= 3 && whole(pieces[1], fraction);
            // Pads to thousandths: "0.25" reads as 25 and takes one step to 250, "0.5" takes two
            // steps to 500. "0.5" and "0.50" therefore count as the same skill.
            for (size_t i = pieces[1].size(); i < 3; ++i) fraction *= 10;
        }
        if (!ok) {
            error = expected + ", found " + shown(part.empty() ? text : part);
            return false;
        }
        long long v = units * 1000 + fraction;
        if (v > 1000) {
            error = expected + "; " + shown(part) + " is more than 1";
            return false;
        }
        values.push_back(int(v));
    }
    std::sort(values.begin(), values.end());
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i] == values[i - 1]) {
            error = expected + "; " + skill_text(values[i]) + " is given twice in " + shown(text);
            return false;
        }
    out = std::move(values);
    return true;
}

bool BalancePlan::parse_shard(std::string_view text, int& k, int& n, std::string& error) {
    std::vector<std::string_view> parts = split(text, '/');
    long long a = 0, b = 0;
    if (parts.size() != 2 || !whole(parts[0], a) || !whole(parts[1], b) || a < 1 || b < 1 ||
        b > kMaxShards || a > b) {
        error = "expected a shard K/N with 1 <= K <= N <= " + std::to_string(kMaxShards) +
                ", found " + shown(text);
        return false;
    }
    k = int(a);
    n = int(b);
    return true;
}

// Expects ascending values. For 1, 2, 3, 5 the first run ends at 3, which gives "1-3,5".
std::string BalancePlan::range_text(const std::vector<int>& values) {
    std::string out;
    for (size_t i = 0; i < values.size();) {
        size_t j = i;
        while (j + 1 < values.size() && values[j + 1] == values[j] + 1) ++j;
        if (!out.empty()) out += ',';
        out += std::to_string(values[i]);
        if (j > i) out += '-' + std::to_string(values[j]);
        i = j + 1;
    }
    return out;
}

std::string BalancePlan::skill_text(int thousandths) {
    std::string out = std::to_string(thousandths / 1000);
    int rest = thousandths % 1000;
    if (rest == 0) return out;
    // Adding 1000 keeps the leading zeros: 50 becomes "1050", then "050", then "05", for "0.05".
    // The rest is not zero here, so the trimming always stops at a digit.
    std::string digits = std::to_string(1000 + rest).substr(1);
    while (digits.back() == '0') digits.pop_back();
    return out + "." + digits;
}

std::string BalancePlan::skills_text(const std::vector<int>& thousandths) {
    std::string out;
    for (int s : thousandths) out += (out.empty() ? "" : ",") + skill_text(s);
    return out;
}

// The race goes in last, so jobs that differ only in their race get different seeds. Changing the
// order of the steps would change the seeds of existing sweeps.
uint64_t BalancePlan::seed_of(int level, int bike, int skill, int race) {
    uint64_t h = mix(uint64_t(uint32_t(level)));
    h = mix(h ^ uint64_t(uint32_t(bike)));
    h = mix(h ^ uint64_t(uint32_t(skill)));
    return mix(h ^ uint64_t(uint32_t(race)));
}

size_t BalancePlan::job_count() const {
    return levels.size() * bikes.size() * skills.size() * size_t(std::max(races, 0));
}

// Peels the index apart like digits. With levels 1,2, one bike, skills 200,1000 and 3 races, index
// 7 gives race 1 and leaves 2, then skill 200 and leaves 1, then the bike and leaves 1, which is
// level 2.
BalanceJob BalancePlan::job(size_t index) const {
    BalanceJob j;
    j.index = index;
    size_t r = size_t(races);
    j.race = int(index % r);
    index /= r;
    j.skill = skills[index % skills.size()];
    index /= skills.size();
    j.bike = bikes[index % bikes.size()];
    index /= bikes.size();
    j.level = levels[index];
    j.seed = seed_of(j.level, j.bike, j.skill, j.race);
    return j;
}

std::vector<BalanceJob> BalancePlan::shard_jobs() const {
    std::vector<BalanceJob> out;
    const size_t n = job_count();
    out.reserve(n / size_t(shards) + 1);
    // Shard 2 of 3 over 7 jobs takes indices 1 and 4. A shard numbered above the job count gets an
    // empty list.
    for (size_t i = size_t(shard - 1); i < n; i += size_t(shards)) out.push_back(job(i));
    return out;
}

// Needs ascending lists for the bisection. On false, out is left as it was.
bool BalancePlan::index_of(int level, int bike, int skill, int race, size_t& out) const {
    auto place = [](const std::vector<int>& v, int x) -> long {
        auto it = std::lower_bound(v.begin(), v.end(), x);
        return it != v.end() && *it == x ? long(it - v.begin()) : -1;
    };
    long l = place(levels, level), b = place(bikes, bike), s = place(skills, skill);
    if (l < 0 || b < 0 || s < 0 || race < 0 || race >= races) return false;
    out = ((size_t(l) * bikes.size() + size_t(b)) * skills.size() + size_t(s)) * size_t(races) +
          size_t(race);
    return true;
}

}  // namespace skv
