#pragma once
// What one race of a balance sweep came to, as one line of results.jsonl and back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skv {

class BalanceResult {
  public:
    // Where the rider died, on the ground plane, and why ("traffic", "hurdle", "fuel").
    struct Death {
        float x = 0, z = 0;
        std::string cause;
    };

    int level = 1;
    int bike = 1;
    int skill = 1000;  // thousandths
    int race = 0;
    uint64_t seed = 0;
    std::string outcome = "racing";  // complete, without_stars, without_checkpoints,
                                     // without_both, failed, or racing (no end in time)
    int laps = 0;                    // lap lines passed
    int deaths = 0, revives = 0, fuel_outs = 0;
    int overtakes = 0;
    int cash = 0;  // cash earned: "Score" at the end less at the start
    int checkpoints = 0, stars = 0;
    double duration = 0;  // seconds of steps until the outcome (or the end of the run)
    std::vector<Death> death_points;

    // One JSON object, without a line end; the same result always gives the same text.
    std::string to_json() const;
    // Reads a line written by to_json(); every field must be there, once, with its type.
    // False with "what was expected" in `error` (the caller adds the file and line).
    static bool parse(std::string_view line, BalanceResult& out, std::string& error);
};

}  // namespace skv
