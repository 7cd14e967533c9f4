/*
 * Turns one race's result into a line of JSON and reads such a line back. Writing appends the
 * fields in a fixed order, with numbers rounded by small helpers. Reading sends a cursor over the
 * text once, without building a tree: each field name picks a converter that checks the type and
 * range of its value. The first mismatch stops the read with a message naming what was expected.
 * The two directions share the field names and value formats, so a change to one needs the same
 * change in the other.
 */
#include "bot/balance_result.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "bot/balance_plan.hpp"
#include "common/event_log.hpp"
#include "common/number_chars.hpp"

namespace skv {

namespace {

// Leaves a comma after the value, so another field must follow. The key goes in unescaped, which
// suits the plain literals passed here.
void add_int(std::string& o, const char* key, long long v) {
    o += '"';
    o += key;
    o += "\":";
    o += std::to_string(v);
    o += ',';
}

// NaN and infinity, which JSON can't hold, become 0. Values that would round to zero are set to
// plain 0 first: with two decimals the limit is 0.005, so -0.004 gives "0.00".
std::string fixed(double v, int decimals) {
    if (!std::isfinite(v)) v = 0;
    if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0;  // no "-0.00"
    char b[48];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

// A cursor over one line of our own JSON: flat objects, whole and decimal numbers, plain
// strings and one array of flat objects.
class Reader {
  public:
    explicit Reader(std::string_view s) : s_(s) {}

    // Moves on only when the character matches. After a false the cursor still stands on the other
    // character, so a caller can test for a different one.
    bool eat(char c) {
        skip();
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool peek(char c) {
        skip();
        return at_ < s_.size() && s_[at_] == c;
    }
    bool done() {
        skip();
        return at_ == s_.size();
    }
    bool string(std::string& out) {
        if (!eat('"')) return false;
        out.clear();
        while (at_ < s_.size() && s_[at_] != '"') {
            char c = s_[at_++];
            if (c == '\\') {
                if (at_ >= s_.size()) return false;
                c = s_[at_++];
                if (c != '"' && c != '\\' && c != '/') return false;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
            out += c;
        }
        return eat('"');
    }
    // The text of a number token, checked by the caller.
    std::string_view token() {
        // Takes digits, '-' and '.' in any arrangement, and gives an empty view if there are none.
        // Exponents aren't covered: "1e5" yields "1", and the 'e' then fails the caller's next
        // check.
        skip();
        size_t from = at_;
        while (at_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[at_])) ||
                                   s_[at_] == '-' || s_[at_] == '.'))
            ++at_;
        return s_.substr(from, at_ - from);
    }

  private:
    // A carriage return counts as blank, so a line with a CRLF ending still parses once its '\n'
    // is gone.
    void skip() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\r')) ++at_;
    }
    // Only a view: the line must outlive the reader and the tokens taken from it.
    std::string_view s_;
    size_t at_ = 0;
};

// The end pointer must reach the end of the token, so "3.5" and "1-2" fail instead of passing as 3
// and 1. `out` may be written even when the range check fails, so use it only after true.
bool to_int(std::string_view t, long long lo, long long hi, long long& out) {
    if (t.empty()) return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && out >= lo && out <= hi;
}

// Separate from to_int because seeds use all 64 bits, and half of them lie beyond a long long.
bool to_u64(std::string_view t, uint64_t& out) {
    if (t.empty() || t[0] == '-') return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool to_real(std::string_view t, double lo, double hi, double& out) {
    if (t.empty()) return false;
    auto r = skv::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(out) && out >= lo &&
           out <= hi;
}

// The same six names stand in BalanceSummary::kOutcomes; a new outcome has to be added to both.
bool known_outcome(std::string_view s) {
    for (const char* o :
         {"complete", "without_stars", "without_checkpoints", "without_both", "failed", "racing"})
        if (s == o) return true;
    return false;
}

// Writes the complete message into `error` itself, so the caller returns at once. Points are
// numbered from 1.
bool parse_deaths(Reader& r, std::vector<BalanceResult::Death>& out, std::string& error) {
    out.clear();
    if (!r.eat('[')) {
        error = "field \"death_points\": expected a list of {\"x\",\"z\",\"cause\"}";
        return false;
    }
    // The loop below demands at least one point, so the empty list has to be taken here.
    if (r.eat(']')) return true;
    do {
        BalanceResult::Death d;
        std::string key, cause;
        std::string_view x, z;
        // Keys inside a point must come as x, z, cause, unlike the outer fields, which may come in
        // any order. The chain stops at the first mismatch.
        bool ok = r.eat('{') && r.string(key) && key == "x" && r.eat(':') &&
                  !(x = r.token()).empty() && r.eat(',') && r.string(key) && key == "z" &&
                  r.eat(':') && !(z = r.token()).empty() && r.eat(',') && r.string(key) &&
                  key == "cause" && r.eat(':') && r.string(cause) && r.eat('}');
        double dx = 0, dz = 0;
        if (!ok || !to_real(x, -1e7, 1e7, dx) || !to_real(z, -1e7, 1e7, dz) || cause.empty()) {
            error = "field \"death_points\", point " + std::to_string(out.size() + 1) +
                    ": expected {\"x\":X,\"z\":Z,\"cause\":\"...\"} with X and Z from -1e7 to 1e7";
            return false;
        }
        d.x = float(dx);
        d.z = float(dz);
        d.cause = std::move(cause);
        out.push_back(std::move(d));
    } while (r.eat(','));
    if (!r.eat(']')) {
        error =
            "field \"death_points\": expected ',' or ']' after point " + std::to_string(out.size());
        return false;
    }
    return true;
}

}  // namespace

std::string BalanceResult::to_json() const {
    std::string o = "{";
    add_int(o, "level", level);
    add_int(o, "bike", bike);
    o += "\"skill\":" + BalancePlan::skill_text(skill) + ",";
    add_int(o, "race", race);
    // add_int takes a signed value, which would turn a seed above 9223372036854775807 negative.
    o += "\"seed\":" + std::to_string(seed) + ",";
    o += "\"outcome\":";
    append_json_text(o, outcome);
    o += ',';
    add_int(o, "laps", laps);
    add_int(o, "deaths", deaths);
    add_int(o, "revives", revives);
    add_int(o, "fuel_outs", fuel_outs);
    add_int(o, "overtakes", overtakes);
    add_int(o, "cash", cash);
    add_int(o, "checkpoints", checkpoints);
    add_int(o, "stars", stars);
    o += "\"duration\":" + fixed(duration, 3) + ",";
    o += "\"death_points\":[";
    for (size_t i = 0; i < death_points.size(); ++i) {
        const Death& d = death_points[i];
        if (i) o += ',';
        o += "{\"x\":" + fixed(d.x, 2) + ",\"z\":" + fixed(d.z, 2) + ",\"cause\":";
        append_json_text(o, d.cause);
        o += '}';
    }
    o += "]}";
    return o;
}

// Fills a local result and moves it to `out` only at the end, so a failed read leaves `out` as it
// was.
bool BalanceResult::parse(std::string_view line, BalanceResult& out, std::string& error) {
    struct IntField {
        const char* name;
        int* to;
        long long lo, hi;
    };
    BalanceResult r;
    // Limits stay within int, which keeps the later narrowing from long long exact.
    const long long big = std::numeric_limits<int>::max();
    const IntField ints[] = {
        {"level", &r.level, 1, 99},          {"bike", &r.bike, 1, 5},
        {"race", &r.race, 0, big},           {"laps", &r.laps, 0, big},
        {"deaths", &r.deaths, 0, big},       {"revives", &r.revives, 0, big},
        {"fuel_outs", &r.fuel_outs, 0, big}, {"overtakes", &r.overtakes, 0, big},
        {"cash", &r.cash, -big, big},        {"checkpoints", &r.checkpoints, 0, big},
        {"stars", &r.stars, 0, big},
    };
    // Positions here match those in `seen`. A new field needs its name here and also an entry in
    // `ints` or a branch of its own below.
    const char* const all[] = {"level",       "bike",      "skill",     "race",
                               "seed",        "outcome",   "laps",      "deaths",
                               "revives",     "fuel_outs", "overtakes", "cash",
                               "checkpoints", "stars",     "duration",  "death_points"};
    constexpr size_t kFields = sizeof all / sizeof all[0];
    bool seen[kFields] = {};
    Reader in(line);
    if (!in.eat('{')) {
        error = "expected a JSON object starting with '{'";
        return false;
    }
    bool first = true;
    // At the end of the text this stays true, and the checks inside then fail, so a line cut short
    // gives an error and not an endless loop.
    while (!in.peek('}')) {
        if (!first && !in.eat(',')) {
            error = "expected ',' or '}' between fields";
            return false;
        }
        first = false;
        std::string key;
        if (!in.string(key) || !in.eat(':')) {
            error = "expected a quoted field name and ':'";
            return false;
        }
        size_t which = kFields;
        for (size_t i = 0; i < kFields; ++i)
            if (key == all[i]) which = i;
        if (which == kFields) {
            error = "unknown field \"" + key + "\"";
            return false;
        }
        if (seen[which]) {
            error = "field \"" + key + "\" is given twice";
            return false;
        }
        seen[which] = true;
        bool ok = true;
        std::string expected;
        if (key == "outcome") {
            ok = in.string(r.outcome) && known_outcome(r.outcome);
            expected =
                "one of \"complete\", \"without_stars\", \"without_checkpoints\", "
                "\"without_both\", \"failed\", \"racing\"";
        } else if (key == "seed") {
            ok = to_u64(in.token(), r.seed);
            expected = "a whole number from 0 to 18446744073709551615";
        } else if (key == "skill") {
            std::string_view t = in.token();
            std::vector<int> one;
            std::string ignored;
            // The parser fills a list, so exactly one value is required; its own message is
            // dropped for the one built here.
            ok = !t.empty() && BalancePlan::parse_skills(t, one, ignored) && one.size() == 1;
            if (ok) r.skill = one[0];
            expected = "a skill from 0 to 1 with at most three decimals";
        } else if (key == "duration") {
            ok = to_real(in.token(), 0, 1e9, r.duration);
            expected = "seconds from 0 to 1e9";
        } else if (key == "death_points") {
            if (!parse_deaths(in, r.death_points, error)) return false;
        } else {
            for (const IntField& f : ints)
                if (key == f.name) {
                    long long v = 0;
                    ok = to_int(in.token(), f.lo, f.hi, v);
                    if (ok) *f.to = int(v);
                    expected = "a whole number from " + std::to_string(f.lo) + " to " +
                               std::to_string(f.hi);
                }
        }
        if (!ok) {
            error = "field \"" + key + "\": expected " + expected;
            return false;
        }
    }
    // Can't fail, since the loop ends only with '}' next.
    in.eat('}');
    if (!in.done()) {
        error = "unexpected text after the closing '}'";
        return false;
    }
    // Names the first missing field in the order of `all`, whatever order the line used.
    for (size_t i = 0; i < kFields; ++i)
        if (!seen[i]) {
            error = "field \"" + std::string(all[i]) + "\" is missing";
            return false;
        }
    out = std::move(r);
    return true;
}

}  // namespace skv
