/*
 * Decides whether a replayed run ended as recorded by comparing two summaries as JSON text.
 * report() passes the new summary through recorded_summary(), which zeroes the timings, and gives
 * both texts to difference(); an empty result means a match. The comparison is exact, so any
 * change in what to_json() writes makes older recordings differ.
 */
#include "app/replay_check.hpp"

#include <algorithm>

#include "formats/replay_file.hpp"
#include "session/race_simulation.hpp"
#include "session/replay_player.hpp"

namespace skv {

namespace {

// The field of a one-line JSON object that holds position `at`: from its key to its end.
std::string field_at(const std::string& json, size_t at) {
    size_t start = 0;
    // Takes the nearest key start at or before the position. In {"a":1,"b":2} position 11, the 2,
    // leads back to the comma at 6, so the field starts at 7.
    for (const char* key_start : {",\"", "{\""})
        if (size_t p = json.rfind(key_start, at); p != std::string::npos)
            start = std::max(start, p + 1);
    // When at is itself the comma, start lies after it; searching from at would find that comma
    // again and put the end before the start.
    size_t end = json.find(",\"", std::max(at, start));
    if (end == std::string::npos) end = json.size();
    std::string f = json.substr(start, std::min<size_t>(end - start, 200));
    return f.empty() ? "(nothing)" : f;
}

}  // namespace

std::string ReplayCheck::recorded_summary(SimulationSummary summary) {
    // The summary is a copy, so the caller keeps its timings. They vary from run to run and would
    // break an exact comparison.
    summary.wall_seconds = 0;
    summary.process_seconds = 0;
    return summary.to_json();
}

std::string ReplayCheck::difference(const std::string& recorded, const std::string& replayed) {
    if (recorded == replayed) return "";
    // If one text is a prefix of the other, this stops at the shorter one's length.
    size_t at = 0;
    while (at < recorded.size() && at < replayed.size() && recorded[at] == replayed[at]) ++at;
    return "the run ended with " + field_at(replayed, std::min(at, replayed.size())) +
           ", the recording with " + field_at(recorded, std::min(at, recorded.size()));
}

bool ReplayCheck::report(const std::string& path, const Replay& replay,
                         const SimulationSummary& summary, const ReplayPlayer& player,
                         std::FILE* err) {
    // These problems are printed but do not affect the result, which depends on the summaries
    // alone.
    for (const std::string& p : player.problems())
        std::fprintf(err, "skarvello: %s: %s\n", path.c_str(), p.c_str());
    std::string diff = difference(replay.summary, recorded_summary(summary));
    if (diff.empty()) {
        std::fprintf(err, "skarvello: %s: the replay ended as recorded (%ld steps)\n", path.c_str(),
                     replay.frames());
        return true;
    }
    std::fprintf(err, "skarvello: %s: the replay did not end as recorded: %s\n", path.c_str(),
                 diff.c_str());
    return false;
}

}  // namespace skv
