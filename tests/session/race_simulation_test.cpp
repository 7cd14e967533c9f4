// Headless runs: the summary, determinism, input reaching the world, and the trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/memory_store.hpp"
#include "common/world.hpp"
#include "formats/input_script.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/race_controller.hpp"
#include "session/race_simulation.hpp"
#include "session/race_trace.hpp"

namespace skv {
namespace {

// Runs whole races without a window through RaceSimulation and checks what comes out: the summary
// and its JSON, the event stream and the trace. Options go in, and the summary, the error text and
// any files named in the options are filled during the run, so they are read only afterwards.
// Other cases cover repeatability, a refused level, the hook called before each step and the early
// stop once a race has an outcome. The level list is loaded once and shared.
const LevelList& levels() {
    static const LevelList l = [] {
        LevelList out;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, out, error)) << error;
        return out;
    }();
    return l;
}

// The summary without its "wall_seconds" member.
std::string without_wall_seconds(std::string json) {
    size_t at = json.find("\"wall_seconds\":");
    // Text without the member comes back unchanged.
    if (at == std::string::npos) return json;
    size_t end = json.find(',', at);
    // Takes the comma after the value too, so the rest stays well formed. In
    // {"a":1,"wall_seconds":0.5,"b":2} the member starts at 7 and its comma is at 25, so 19
    // characters go and {"a":1,"b":2} is left. With no comma after it, everything from the member
    // on is cut.
    return json.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

// Rewinds first, because the run leaves the position after its last write. The file stays open and
// the caller closes it.
std::string read_all(std::FILE* f) {
    std::rewind(f);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    return out;
}

TEST(RaceSimulation, SummarisesTheRun) {
    MemoryStore store;  // a returning player: no tutorial stops the race
    store.set_int(keys::play_help_boost_motion, 1);
    store.set_int(keys::play_help_slow_motion, 1);
    SimulationOptions o;
    o.store = &store;
    o.level = 2;
    o.seconds = 20;
    o.seed = 42;
    o.intro = false;  // the race as after a restart
    SimulationSummary s;
    std::string error;
    ASSERT_TRUE(RaceSimulation::run(levels(), o, s, error)) << error;
    EXPECT_EQ(s.level, 2);
    EXPECT_EQ(s.seed, 42u);
    EXPECT_EQ(s.scene, "Level_2");
    // 20 seconds at 60 frames each.
    EXPECT_EQ(s.frames, 1200);
    EXPECT_NEAR(s.game_seconds, 20, 1e-6);
    EXPECT_NEAR(s.real_seconds, 20, 1e-6);
    EXPECT_GE(s.wall_seconds, 0);
    EXPECT_GT(s.current_point, 10);
    EXPECT_EQ(s.player_state, "alive");
    EXPECT_GT(s.speed, 50);
    std::string json = s.to_json();
    // The commas after the numbers matter: without one, "level":2 would also match a level of 20.
    for (const char* key : {"\"level\":2,", "\"seed\":42,", "\"frames\":1200,",
                            "\"game_seconds\":20.0000,", "\"real_seconds\":20.0000,",
                            "\"wall_seconds\":", "\"current_point\":", "\"player_state\":\"alive\"",
                            "\"position\":["})
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.back(), '}');
    EXPECT_EQ(json.find('\n'), std::string::npos);
}

TEST(RaceSimulation, SameSeedAndInputGiveTheSameRun) {
    InputScript input;
    std::string error;
    ASSERT_TRUE(
        InputScript::parse("60 swipe right\n200 swipe left\n300 back\n", "in", input, error));
    // Builds fresh options and a fresh summary on each call, so two calls share nothing but the
    // script and the levels.
    auto once = [&](uint64_t seed) {
        SimulationOptions o;
        o.level = 1;
        o.seconds = 15;
        o.seed = seed;
        o.input = &input;
        SimulationSummary s;
        std::string e;
        EXPECT_TRUE(RaceSimulation::run(levels(), o, s, e)) << e;
        return without_wall_seconds(s.to_json());
    };
    std::string a = once(9);
    EXPECT_EQ(a, once(9));
    // Makes sure the one member that may differ was really cut out before the comparison.
    EXPECT_EQ(a.find("wall_seconds"), std::string::npos);
}

TEST(RaceSimulation, RefusesAMissingLevel) {
    SimulationOptions o;
    o.level = 9;
    SimulationSummary s;
    std::string error;
    EXPECT_FALSE(RaceSimulation::run(levels(), o, s, error));
    EXPECT_EQ(error, "no level 9");
}

TEST(RaceSimulation, UsesTheStoreItIsGiven) {
    MemoryStore store;
    store.set_int("Player", 3);
    SimulationOptions o;
    o.seconds = 1;
    o.store = &store;
    World w;
    SimulationSummary s;
    std::string error;
    ASSERT_TRUE(RaceSimulation::run_in(w, levels(), o, s, error)) << error;
    // Compares addresses: the world must use the caller's own store, not a copy of its values.
    // That is why this test keeps the World and calls run_in.
    EXPECT_EQ(&w.store(), &store);
}

TEST(RaceSimulation, TraceHasAHeaderAndOneRowPerFrame) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    SimulationOptions o;
    o.level = 1;
    o.seconds = 2;
    o.trace = f;
    SimulationSummary s;
    std::string error;
    ASSERT_TRUE(RaceSimulation::run(levels(), o, s, error)) << error;
    std::string text = read_all(f);
    std::fclose(f);
    std::vector<std::string> lines;
    // Relies on every line, the last included, ending in a newline; `end` is then always a real
    // position and the loop finishes at the text's size.
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    // One header and 2 * 60 rows, which puts frame 120 at index 120.
    ASSERT_EQ(lines.size(), 121u);
    // rfind with position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(lines[0].rfind("frame,game_time,real_time,time_scale,pos_x,pos_y,pos_z,speed,current_"
                             "point,lane_offset,"
                             "player_state",
                             0),
              0u);
    size_t columns = RaceTrace::columns().size();
    EXPECT_EQ(size_t(std::count(lines[0].begin(), lines[0].end(), ',')), columns - 1);
    EXPECT_EQ(size_t(std::count(lines[1].begin(), lines[1].end(), ',')), columns - 1);
    // The first row already shows 1/60 of a second, so a row is written after its step, not
    // before.
    EXPECT_EQ(lines[1].rfind("1,0.01667,0.01667,1.000,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[120].rfind("120,2.00000,2.00000,1.000,", 0), 0u) << lines[120];
    // speed, current_point, lane_offset and the state of the last row.
    std::string last = lines[120];
    std::vector<std::string> cells;
    // The cell is stored before the check for a missing comma, so the last one is kept too.
    for (size_t pos = 0;;) {
        size_t c = last.find(',', pos);
        cells.push_back(last.substr(pos, c == std::string::npos ? std::string::npos : c - pos));
        if (c == std::string::npos) break;
        pos = c + 1;
    }
    // Counting the header from 0, speed is column 7, current_point 8, lane_offset 9 and
    // player_state 10. The trace prints rounded decimals, hence the tolerance.
    EXPECT_NEAR(std::stod(cells[7]), s.speed, 1e-3);
    EXPECT_EQ(std::stoi(cells[8]), s.current_point);
    EXPECT_EQ(cells[9], "0.000");
    EXPECT_EQ(cells[10], "0");
}

// The overtakes of a run agree in the summary, the events and the trace's last row.
TEST(RaceSimulation, OvertakesAreReportedAlike) {
    MemoryStore store;
    store.set_int(keys::play_help_boost_motion, 1);
    store.set_int(keys::play_help_slow_motion, 1);
    std::FILE* events = std::tmpfile();
    std::FILE* trace = std::tmpfile();
    ASSERT_TRUE(events && trace);
    SimulationOptions o;
    o.store = &store;
    o.level = 2;
    o.seconds = 40;
    o.seed = 3;
    o.events = events;
    o.trace = trace;
    SimulationSummary s;
    std::string error;
    ASSERT_TRUE(RaceSimulation::run(levels(), o, s, error)) << error;
    std::string ev = read_all(events), tr = read_all(trace);
    std::fclose(events);
    std::fclose(trace);
    int counted = 0;
    for (size_t at = ev.find("\"type\":\"overtake\""); at != std::string::npos;
         at = ev.find("\"type\":\"overtake\"", at + 1))
        ++counted;
    // With no overtakes the three counts would agree trivially.
    EXPECT_GT(s.overtakes, 0);
    EXPECT_EQ(counted, s.overtakes);
    EXPECT_NE(s.to_json().find("\"overtakes\":" + std::to_string(s.overtakes)), std::string::npos);
    // The column by its name, in the header and in the last row.
    auto fields = [](const std::string& line) {
        // Starts with one empty field and adds one per comma, so empty cells keep their place:
        // "a,,b" gives "a", "" and "b".
        std::vector<std::string> out(1);
        for (char c : line) {
            if (c == ',')
                out.emplace_back();
            else
                out.back().push_back(c);
        }
        return out;
    };
    std::vector<std::string> header = fields(tr.substr(0, tr.find('\n')));
    // Drops the closing newline; otherwise the search for the last newline would find that one and
    // give an empty last row.
    std::string body = tr.substr(0, tr.size() - 1);
    std::vector<std::string> last = fields(body.substr(body.rfind('\n') + 1));
    auto col = std::find(header.begin(), header.end(), "overtakes");
    ASSERT_NE(col, header.end());
    EXPECT_EQ(last[size_t(col - header.begin())], std::to_string(s.overtakes));
}

}  // namespace
}  // namespace skv

namespace skv {
namespace {

// Bot runs: the hook before each step, and a run that ends with its race.
TEST(RaceSimulation, BeforeStepRunsBeforeEveryStepAfterTheScriptsEvents) {
    InputScript input;
    std::string error;
    ASSERT_TRUE(InputScript::parse("10 swipe right\n", "t", input, error)) << error;
    SimulationOptions o;
    o.level = 1;
    o.seconds = 1;
    o.input = &input;
    std::vector<long> stepped;
    bool queued_at_10 = false;
    o.before_step = [&](World& w) {
        stepped.push_back(long(w.clock().frame_count()));
        // The tenth call comes with nine steps done, just before step 10, and the script's swipe
        // for frame 10 must already be waiting in the input.
        if (stepped.size() == 10) queued_at_10 = !w.input().idle();
    };
    SimulationSummary s;
    ASSERT_TRUE(RaceSimulation::run(levels(), o, s, error)) << error;
    ASSERT_EQ(stepped.size(), 60u);
    for (size_t i = 0; i < stepped.size(); ++i) EXPECT_EQ(stepped[i], long(i));
    EXPECT_TRUE(queued_at_10);
}

TEST(RaceSimulation, StopAtEndEndsTheRunWithItsRace) {
    struct Case {
        bool leave;   // the race is left for the menu as it ends
        long frames;  // the frames the run takes
    } cases[] = {{false, 30 + long(RaceSimulation::kStopAfterOutcome * 60)}, {true, 29}};
    for (const Case& c : cases) {
        SimulationOptions o;
        o.level = 1;
        o.seconds = 60;
        o.stop_at_end = true;
        long calls = 0;
        o.before_step = [&](World& w) {
            // At the 30th call 29 steps are done. If the race is not left, the run takes those,
            // step 30 and the rest of kStopAfterOutcome seconds at 60 frames each; if the menu is
            // asked for, it ends with the 29.
            if (++calls != 30) return;
            handle_canvas_while_playing::record(w).outcome = "failed";
            if (c.leave) w.load_scene("menu");
        };
        SimulationSummary s;
        std::string error;
        ASSERT_TRUE(RaceSimulation::run(levels(), o, s, error)) << error;
        EXPECT_EQ(s.frames, c.frames) << "leave " << c.leave;
        // The summary names the race's scene even when the menu was requested.
        EXPECT_EQ(s.scene, "Level_1");
        EXPECT_EQ(s.outcome, "failed");
    }
}

}  // namespace
}  // namespace skv
