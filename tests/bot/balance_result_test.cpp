// A race's line of results.jsonl: written and read back, and refused when damaged.

#include "bot/balance_result.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace skv {
namespace {

// The values are picked to strain the format: a seed at the limit, negative cash, and coordinates
// that need rounding.
BalanceResult sample() {
    BalanceResult r;
    r.level = 4;
    r.bike = 3;
    r.skill = 500;
    r.race = 17;
    // This is the largest unsigned 64-bit number. A double holds whole numbers exactly only up to
    // 2^53, so a seed read through one would come back changed.
    r.seed = 18446744073709551615ull;
    r.outcome = "without_stars";
    r.laps = 3;
    r.deaths = 2;
    r.revives = 1;
    r.fuel_outs = 1;
    r.overtakes = 12;
    r.cash = -40;
    r.checkpoints = 9;
    r.stars = 4;
    r.duration = 123.45;
    // At two decimals -0.001 rounds to zero, and the line must show it as 0.00 without a minus
    // sign.
    r.death_points = {{-14.5f, 230.25f, "traffic"}, {0, -0.001f, "fuel"}};
    return r;
}

// Comparing the full text fixes the order of the fields and their decimals, which files already
// written depend on.
TEST(BalanceResult, RoundTripsThroughItsLine) {
    const std::string line = sample().to_json();
    EXPECT_EQ(line,
              "{\"level\":4,\"bike\":3,\"skill\":0.5,\"race\":17,\"seed\":18446744073709551615,"
              "\"outcome\":\"without_stars\",\"laps\":3,\"deaths\":2,\"revives\":1,"
              "\"fuel_outs\":1,\"overtakes\":12,\"cash\":-40,\"checkpoints\":9,\"stars\":4,"
              "\"duration\":123.450,\"death_points\":[{\"x\":-14.50,\"z\":230.25,\"cause\":"
              "\"traffic\"},{\"x\":0.00,\"z\":0.00,\"cause\":\"fuel\"}]}");
    BalanceResult back;
    std::string error;
    ASSERT_TRUE(BalanceResult::parse(line, back, error)) << error;
    // The lines are compared, not the fields, because writing rounds: -0.001 is read back as 0.
    EXPECT_EQ(back.to_json(), line);
    EXPECT_EQ(back.seed, 18446744073709551615ull);
    ASSERT_EQ(back.death_points.size(), 2u);
    EXPECT_EQ(back.death_points[0].cause, "traffic");

    BalanceResult none;
    // back still holds the two points of the sample, so parsing an empty list has to clear them.
    ASSERT_TRUE(BalanceResult::parse(none.to_json(), back, error)) << error;
    EXPECT_TRUE(back.death_points.empty());
}

TEST(BalanceResult, RefusesDamagedLinesSayingWhat) {
    const std::string good = sample().to_json();
    // Replaces the first occurrence only. If the sample no longer contains the text, the check
    // names it before replace throws.
    auto with = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    struct Case {
        std::string line;
        const char* says;
    };
    // Several cases sit just past a limit: the seed is one above the largest 64-bit value, and
    // 1e999 is too large for a double. Points are numbered from 1 in the messages; {"x":0.00
    // occurs only in the second point, so that case must name point 2.
    const Case cases[] = {
        {"", "expected a JSON object"},
        {good.substr(0, good.size() / 2), "expected"},
        {with("\"laps\":3,", ""), "field \"laps\" is missing"},
        {with("\"laps\":3", "\"laps\":3,\"laps\":3"), "\"laps\" is given twice"},
        {with("\"laps\":3", "\"lapz\":3"), "unknown field \"lapz\""},
        {with("\"laps\":3", "\"laps\":-1"), "field \"laps\": expected a whole number from 0"},
        {with("\"laps\":3", "\"laps\":\"3\""), "field \"laps\""},
        {with("\"bike\":3", "\"bike\":6"), "field \"bike\": expected a whole number from 1 to 5"},
        {with("\"skill\":0.5", "\"skill\":1.5"), "field \"skill\""},
        {with("without_stars", "won"), "field \"outcome\": expected one of"},
        {with("\"seed\":18446744073709551615", "\"seed\":18446744073709551616"), "field \"seed\""},
        {with("123.450", "nan"), "field \"duration\""},
        {with("\"z\":230.25", "\"z\":1e999"), "field \"death_points\", point 1"},
        {with("{\"x\":0.00", "{\"y\":0.00"), "field \"death_points\", point 2"},
        {good + "x", "unexpected text after"},
    };
    for (const Case& c : cases) {
        BalanceResult out;
        // The sample has level 4, so a parser that stored fields before finding the damage would
        // overwrite this 9.
        out.level = 9;
        std::string error;
        EXPECT_FALSE(BalanceResult::parse(c.line, out, error)) << c.line;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << "\n" << error;
        EXPECT_EQ(out.level, 9) << "a refused line leaves the result alone";
    }
}

// Lines damaged at random are read back exactly or refused with a reason, never half read.
TEST(BalanceResult, SurvivesRandomDamage) {
    const std::string good = sample().to_json();
    const char alphabet[] = "{}[]:,.\"\\-0123456789eE xzlevelcausefuel";
    // The fixed seed gives the same damaged lines on every run, so a failure can be repeated.
    std::mt19937 rnd(7);
    for (int i = 0; i < 3000; ++i) {
        std::string line = good;
        // One to three edits, each applied to the result of the one before.
        for (int edits = 1 + int(rnd() % 3); edits > 0; --edits) {
            size_t at = rnd() % line.size();
            switch (rnd() % 3) {
                case 0:
                    // sizeof counts the closing zero of the string, and the minus one keeps it out
                    // of the draw.
                    line[at] = alphabet[rnd() % (sizeof alphabet - 1)];
                    break;
                case 1:
                    line.erase(at, 1 + rnd() % 4);
                    break;
                default:
                    line.insert(at, 1, alphabet[rnd() % (sizeof alphabet - 1)]);
            }
            // The next edit takes the remainder by line.size(), which must not be zero.
            if (line.empty()) line = "{";
        }
        BalanceResult out;
        std::string error;
        // Some damage leaves a valid line, such as one digit changed to another. It need not match
        // the sample, but what was read must survive another write and read unchanged.
        if (BalanceResult::parse(line, out, error)) {
            BalanceResult again;
            ASSERT_TRUE(BalanceResult::parse(out.to_json(), again, error)) << line;
            EXPECT_EQ(again.to_json(), out.to_json()) << line;
        } else {
            EXPECT_FALSE(error.empty()) << line;
        }
    }
}

}  // namespace
}  // namespace skv
