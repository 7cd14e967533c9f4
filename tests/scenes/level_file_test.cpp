// Level files: what a good file gives, and the message for every kind of bad one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/random.hpp"
#include "formats/animation_clip_file.hpp"
#include "formats/level_file.hpp"
#include "formats/track_layout.hpp"
#include "scenes/scene_catalog.hpp"

namespace skv {
namespace {

// A small closed track: a square with rounded corners.
const char* kGood = R"(name = "Test Square"
number = 2
laps = 5

[track]
waypoint_spacing = 40
segments = [
    { straight = 200 },
    { right = 90, radius = 50 },
    { straight = 200 },
    { right = 90, radius = 50 },
    { straight = 200 },
    { right = 90, radius = 50 },
    { straight = 200 },
    { right = 90, radius = 50 },
]

[player]
turn_speed = 65
straight_speed = 150

[mover]
speed = 12.5
lookAhead = 0.01

[fuel]
consumption = 0.02

[lanes]
difficulty_start = [3, 4, 5]

[spawners]
stars = { total = 12, interval_min = 4 }
checkpoints = { total = 5, time_range = 8 }
health = { interval_min = 20, interval_max = 30 }
revive_token = false

[objectives]
checkpoints = 3
stars = 10

[traffic]
vehicles_per_lane = [1, 2, 3]
speed = [50, 60.5, 70]

[hurdles]
enabled = false
sites = [0, 5, 10, 15, 20, 25]
site_waypoints = 5
stunt_points = [3, 17]
wave_points = [8]
)";

// The good file with one line replaced (1-based).
std::string with_line(int line, const std::string& text) {
    std::string src = kGood, out;
    int n = 1;
    size_t pos = 0;
    // The bound is inclusive because kGood ends in a line break: the last pass starts at the very
    // end, finds an empty piece and adds one more blank line. After it pos is size + 1, which ends
    // the loop.
    while (pos <= src.size()) {
        size_t end = src.find('\n', pos);
        if (end == std::string::npos) end = src.size();
        out += n == line ? text : src.substr(pos, end - pos);
        out += '\n';
        pos = end + 1;
        ++n;
    }
    return out;
}

TEST(LevelFile, ReadsEverySection) {
    LevelLoad r = LevelFile::parse(kGood, "square.toml");
    // This has to stop the test, since the level is dereferenced on the next line. The message
    // from the reader is printed with the failure.
    ASSERT_TRUE(r.ok()) << r.error;
    const LevelSettings& l = *r.level;
    EXPECT_EQ(l.name, "Test Square");
    EXPECT_EQ(l.number, 2);
    EXPECT_EQ(l.laps, 5);  // not the default of 3, so a reader that drops it shows
    EXPECT_TRUE(l.closed);
    ASSERT_EQ(l.segments.size(), 8u);
    EXPECT_EQ(l.segments[1].kind, TrackSegment::Kind::right);
    EXPECT_FLOAT_EQ(l.segments[1].radius, 50);
    EXPECT_EQ(l.segments[1].line, 9);
    EXPECT_EQ(l.player.turn_speed, 65);
    EXPECT_EQ(l.player.straight_speed, 150);
    EXPECT_EQ(l.player.acceleration, PlayerSpeeds{}.acceleration);  // not given: the default
    EXPECT_FLOAT_EQ(l.mover.speed, 12.5f);
    // No closePath is written in the [mover] section, so the value has to come from the track
    // being closed.
    EXPECT_TRUE(l.mover.closePath);  // follows the closed track
    EXPECT_FLOAT_EQ(l.fuel.consumption, 0.02f);
    EXPECT_EQ(l.lanes.start, (std::array<int, 3>{3, 4, 5}));
    // Sections read in full; what a file leaves out keeps its default.
    const SpawnerSettings& sp = l.spawners;
    EXPECT_EQ(sp.stars.total, 12);
    EXPECT_EQ(sp.stars.interval_min, 4);
    // A table that is given in part keeps the defaults of its other keys: stars sets total and
    // interval_min, so interval_max must equal that of a freshly built SpawnerSettings. Comparing
    // with the default object, not with a number, keeps the test right when the default changes.
    EXPECT_EQ(sp.stars.interval_max, SpawnerSettings{}.stars.interval_max);
    EXPECT_EQ(sp.checkpoints.total, 5);
    EXPECT_EQ(sp.checkpoints.time_range, 8);
    EXPECT_EQ(sp.cash.total, SpawnerSettings{}.cash.total);
    // The health section is written in the file and a boost section is not, and the used flag has
    // to tell the two apart.
    EXPECT_TRUE(sp.health.used);
    EXPECT_EQ(sp.health.interval_max, 30);
    EXPECT_FALSE(sp.boost.used);
    EXPECT_FALSE(sp.revive_token);
    EXPECT_EQ(l.objectives.checkpoints, 3);
    EXPECT_EQ(l.objectives.stars, 10);
    EXPECT_EQ(l.traffic.vehicles_per_lane, (std::array<int, 3>{1, 2, 3}));
    EXPECT_FLOAT_EQ(l.traffic.speed[1], 60.5f);
    EXPECT_FALSE(l.hurdles.enabled);
    EXPECT_EQ(l.hurdles.sites, (std::vector<int>{0, 5, 10, 15, 20, 25}));
    EXPECT_EQ(l.hurdles.stunt_points, (std::vector<int>{3, 17}));
    EXPECT_EQ(l.hurdles.wave_points, (std::vector<int>{8}));
    // 4 x 200 straights at 40 and 4 quarter turns of 78.5 at 40 (3 stretches each, at most 30
    // degrees).
    EXPECT_EQ(l.waypoints.size(), 4u * 5u + 4u * 3u);
    // The four quarter turns add up to one full circle of radius 50, about 314.16, so the whole
    // lap is about 1114.16 units.
    EXPECT_NEAR(l.track_length, 800 + 2 * 3.14159265f * 50, 0.01f);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Changes the first match and leaves later ones alone, so replacing "{ straight = 200 }" in
    // the good file alters one of its four straights. The text searched for must be present: find
    // would otherwise return npos, and replace throws std::out_of_range for that position.
    text.replace(text.find(from), from.size(), to);
    return text;
}

// One row of the error tables, used by both parameterised suites below. The parts are looked for
// one by one, so their order in the message does not matter, and a row can hold either a whole
// message or just the pieces that count.
struct BadCase {
    const char* what;
    std::string text;
    std::vector<std::string> parts;  // all must appear in the message
};

// GoogleTest finds this by its name and parameter type and uses it to print a failing row. Without
// it the report would show the raw bytes of the struct instead of the short description.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.what;
}

class LevelFileErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(LevelFileErrors, NameThePlaceTheFieldAndWhatWasExpected) {
    const BadCase& c = GetParam();
    // The path given here is the one the reader puts in front of its messages. Rows that look for
    // "content/levels/bad.toml:3:" depend on it, so change both together.
    LevelLoad r = LevelFile::parse(c.text, "content/levels/bad.toml");
    // A bad file that is accepted has no message to search, so the test ends here instead of
    // reporting each part as not found.
    ASSERT_FALSE(r.ok()) << c.what;
    for (const std::string& p : c.parts)
        EXPECT_NE(r.error.find(p), std::string::npos) << c.what << ": " << r.error;
}

// The line numbers are those of kGood, so adding or removing a line there shifts the rows for
// everything below it. Some values follow from the good track. A first straight of 260 instead of
// 200 leaves a gap of 60.0 units; one turn of 80 degrees gives 80 + 3 x 90 = 350. The track has 32
// waypoints, so indexes end at 31, and a site 5 long may start at 27 at the latest. The star
// objective stops at 12 because the file places 12 stars.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelFileErrors,
    ::testing::Values(
        BadCase{"laps out of range",
                with_line(3, "laps = 0"),
                {"content/levels/bad.toml:3: field 'laps': expected an integer from 1 to 99"}},
        BadCase{"laps not an integer",
                with_line(3, "laps = 2.5"),
                {"bad.toml:3:", "'laps'", "an integer"}},
        BadCase{"laps as text", with_line(3, "laps = \"three\""), {":3:", "'laps'"}},
        BadCase{"laps missing", with_line(3, ""), {"'laps'", "missing", "integer from 1 to 99"}},
        BadCase{"number beyond one digit",
                with_line(2, "number = 10"),
                {":2:", "'number'", "an integer from 1 to 9"}},
        BadCase{"name empty", with_line(1, "name = \"\""), {":1:", "'name'", "a text of 1 to 64"}},
        BadCase{"name with a control character",
                with_line(1, "name = \"a\\u0007b\""),
                {":1:", "'name'"}},
        BadCase{"unknown top-level key",
                with_line(3, "laps = 3\nlapz = 4"),
                {":4:", "'lapz'", "unknown key"}},
        BadCase{"unknown key in a section",
                with_line(19, "top_speed = 200"),
                {":19:", "'player.top_speed'", "unknown key", "straight_speed"}},
        BadCase{"speed of the wrong kind",
                with_line(20, "straight_speed = true"),
                {":20:", "'player.straight_speed'", "an integer from 1 to 1000"}},
        BadCase{"lean angle too large",
                with_line(19, "turn_angle = 90"),
                {":19:", "'player.turn_angle'", "0 to 89"}},
        BadCase{"spacing too small",
                with_line(6, "waypoint_spacing = 1"),
                {":6:", "'track.waypoint_spacing'", "a number from 5 to 500"}},
        BadCase{"spacing infinite",
                with_line(6, "waypoint_spacing = inf"),
                {":6:", "'track.waypoint_spacing'"}},
        BadCase{"closed not a flag",
                with_line(6, "closed = 1"),
                {":6:", "'track.closed'", "true or false"}},
        BadCase{"segment of two kinds",
                with_line(8, "    { straight = 200, left = 10, radius = 50 },"),
                {":8:", "'track.segments[0]'", "exactly one of straight, left or right"}},
        BadCase{"segment of no kind",
                with_line(8, "    { radius = 50 },"),
                {":8:", "'track.segments[0]'"}},
        BadCase{"turn without a radius",
                with_line(9, "    { right = 90 },"),
                {":9:", "'track.segments[1].radius'", "missing", "a number from 30 to 20000"}},
        BadCase{"radius on a straight",
                with_line(8, "    { straight = 200, radius = 40 },"),
                {":8:", "'track.segments[0].radius'", "a straight has no radius"}},
        BadCase{"turn too sharp",
                with_line(9, "    { right = 90, radius = 10 },"),
                {":9:", "segments[1].radius"}},
        BadCase{"unknown segment key",
                with_line(8, "    { straight = 200, bank = 3 },"),
                {":8:", "'track.segments[0].bank'", "unknown key"}},
        BadCase{"segment not a table",
                with_line(8, "    200,"),
                {":8:", "'track.segments[0]': expected a segment such as { straight = 200 }"}},
        BadCase{"track that does not close",
                with_line(8, "    { straight = 260 },"),
                {":7:", "'track.segments'", "a closed track must end where it began",
                 "60.0 units from the start"}},
        BadCase{"turns that do not add up",
                with_line(9, "    { right = 80, radius = 50 },"),
                {"'track.segments'", "a total turn of 350.0 degrees"}},
        BadCase{"no track", "name = \"x\"\nnumber = 1\nlaps = 1\n", {"'track'", "missing"}},
        BadCase{"no segments",
                "name = \"x\"\nnumber = 1\nlaps = 1\n[track]\nclosed = true\n",
                {":4:", "'track.segments'", "missing"}},
        BadCase{"track not a table",
                "name = \"x\"\nnumber = 1\nlaps = 1\ntrack = 3\n",
                {":4:", "'track'", "a table"}},
        BadCase{"too many waypoints",
                replaced(with_line(6, "waypoint_spacing = 5"), "{ straight = 200 }",
                         "{ straight = 20000 }, { straight = 20000 }"),
                {"'track.segments'", "at most 5000 waypoints"}},
        BadCase{"lane values not three",
                with_line(30, "difficulty_start = [3, 4]"),
                {":30:", "'lanes.difficulty_start'", "a list of 3 integers"}},
        BadCase{"a misspelt spawner",
                with_line(34, "checkpionts = { totl = 6, time_range = \"ten\" }"),
                {":34:", "'spawners.checkpionts'", "unknown key", "checkpoints, stars, cash"}},
        BadCase{"a misspelt spawner key",
                with_line(34, "checkpoints = { totl = 6 }"),
                {":34:", "'spawners.checkpoints.totl'", "unknown key", "total, time_range"}},
        BadCase{"a spawner interval as text",
                with_line(34, "checkpoints = { total = 6, time_range = \"ten\" }"),
                {":34:", "'spawners.checkpoints.time_range'", "an integer from 3 to 600"}},
        BadCase{"a negative spawn count",
                with_line(34, "checkpoints = { total = -1 }"),
                {":34:", "'spawners.checkpoints.total'", "an integer from 0 to 1000"}},
        BadCase{"a spawner that is not a table",
                with_line(33, "stars = 1979-05-27"),
                {":33:", "'spawners.stars'", "a table such as { total = 12"}},
        BadCase{"an empty interval",
                with_line(33, "stars = { total = 12, interval_min = 9, interval_max = 9 }"),
                {":33:", "'spawners.stars.interval_max'",
                 "an integer more than spawners.stars.interval_min (9)"}},
        BadCase{"a timed spawner with a count",
                with_line(35, "health = { total = 3 }"),
                {":35:", "'spawners.health.total'", "unknown key"}},
        BadCase{"a generator of an unknown template",
                with_line(36, "revive_token = false\ngenerators = [{ template = \"rocket\" }]"),
                {":37:", "'spawners.generators[0].template'", "the name of a pickup template",
                 "health_pack"}},
        BadCase{"a generator without its template",
                with_line(36, "revive_token = false\ngenerators = [{ interval_min = 5 }]"),
                {":37:", "'spawners.generators[0].template'", "missing"}},
        BadCase{"a generator with a negative interval",
                with_line(36,
                          "revive_token = false\n"
                          "generators = [{ template = \"fuel\", interval_min = -3 }]"),
                {":37:", "'spawners.generators[0].interval_min'", "an integer from 1 to 600"}},
        BadCase{"a negative star count",
                with_line(33, "stars = { total = -1 }"),
                {":33:", "'spawners.stars.total'", "an integer from 0 to 1000"}},
        BadCase{"a flag as a number",
                with_line(36, "revive_token = 1"),
                {":36:", "'spawners.revive_token'", "true or false"}},
        BadCase{"an objective above what the race places",
                with_line(40, "stars = 13"),
                {":40:", "'objectives.stars'", "an integer from 0 to 12", "spawners.stars.total"}},
        BadCase{"an unknown objective",
                with_line(40, "laps = 2"),
                {":40:", "'objectives.laps'", "unknown key"}},
        BadCase{"traffic for two lanes",
                with_line(43, "vehicles_per_lane = [1, 2]"),
                {":43:", "'traffic.vehicles_per_lane'", "a list of 3 integers from 0 to 20"}},
        BadCase{"too much traffic",
                with_line(43, "vehicles_per_lane = 21"),
                {":43:", "'traffic.vehicles_per_lane'", "an integer from 0 to 20, or a list"}},
        BadCase{"a standing lane",
                with_line(44, "speed = [50, 0, 70]"),
                {":44:", "'traffic.speed'", "a list of 3 numbers from 1 to 1000"}},
        BadCase{"a negative vehicle count",
                with_line(43, "vehicles_per_lane = [1, -2, 3]"),
                {":43:", "'traffic.vehicles_per_lane'", "a list of 3 integers from 0 to 20"}},
        BadCase{"a lane change in a fourth lane",
                with_line(45, "lane_changes = [{ lane = 4, leave = 3, back = 8 }]"),
                {":45:", "'traffic.lane_changes[1].lane'", "an integer from 1 to 3"}},
        BadCase{"a lane change off the track",
                with_line(45, "lane_changes = [{ lane = 1, leave = 3, back = 40 }]"),
                {":45:", "'traffic.lane_changes[1]'", "from 0 to 31"}},
        BadCase{"two lane changes on one waypoint",
                with_line(45,
                          "lane_changes = [{ lane = 1, leave = 3, back = 8 }, "
                          "{ lane = 2, leave = 8, back = 12 }]"),
                {":45:", "'traffic.lane_changes[2]'", "8 has one"}},
        BadCase{"a lane change that goes nowhere",
                with_line(45, "lane_changes = [{ lane = 2, leave = 3, back = 3 }]"),
                {":45:", "'traffic.lane_changes[1].back'", "other than leave"}},
        BadCase{
            "traffic on a track that does not close",
            replaced(with_line(6, "closed = false"), "{ straight = 200 }", "{ straight = 100 }"),
            {":42:", "'traffic.vehicles_per_lane'", "does not close"}},
        BadCase{"three hurdle sites",
                with_line(48, "sites = [0, 5, 10]"),
                {":48:", "'hurdles.sites'", "a list of 6 integers"}},
        BadCase{"hurdle sites that overlap",
                with_line(48, "sites = [0, 3, 10, 15, 20, 25]"),
                {":48:", "'hurdles.sites'", "the sites at 0 and 3 overlap"}},
        BadCase{"a hurdle site past the track's end",
                with_line(48, "sites = [0, 5, 10, 15, 20, 28]"),
                {":48:", "'hurdles.sites'", "start from 0 to 27", "32 waypoints"}},
        BadCase{"a ramp place off the track",
                with_line(50, "stunt_points = [3, 40]"),
                {":50:", "'hurdles.stunt_points'", "from 0 to 31"}},
        BadCase{"no wave points",
                with_line(51, "wave_points = []"),
                {":51:", "'hurdles.wave_points'", "a list of 1 to 64 integers"}},
        BadCase{"hurdles switched by text",
                with_line(47, "enabled = \"yes\""),
                {":47:", "'hurdles.enabled'", "true or false"}},
        BadCase{"an unknown hurdle key",
                with_line(49, "site_waypoint = 5"),
                {":49:", "'hurdles.site_waypoint'", "unknown key", "site_waypoints"}},
        BadCase{"unknown section", "[weather]\nrain = true\n", {":1:", "'weather'", "unknown key"}},
        BadCase{"lap line too far back",
                with_line(6, "lap_line_distance = 900"),
                {"'track.lap_line_distance'"}},
        BadCase{"syntax error",
                with_line(20, "straight_speed = = 3"),
                {"content/levels/bad.toml:20: syntax error"}},
        BadCase{"unterminated string", with_line(1, "name = \"Test"), {"bad.toml:1: syntax error"}},
        BadCase{"duplicate key", with_line(3, "laps = 3\nlaps = 4"), {"bad.toml:4: syntax error"}},
        BadCase{"not text at all",
                std::string("\xff\xfe\x00\x01 = 3", 8),
                {"bad.toml:1: syntax error"}}));

// The good file with a [scenery] section of the given lines after it; the section's first
// line is scenery_line(1).
std::string with_scenery(const std::string& body) {
    // The header starts on a line of its own only because kGood ends with a line break. Body lines
    // need their own breaks as well.
    return std::string(kGood) + "[scenery]\n" + body;
}
int scenery_line(int k) {
    std::string_view g = kGood;
    return int(std::count(g.begin(), g.end(), '\n')) + 1 + k;
}
std::string at_scenery(int k) {
    // The path must stay the same as the one SceneryErrors passes to parse, because rows built
    // from this prefix compare the path, the line and the start of the message in one piece.
    return "content/levels/bad.toml:" + std::to_string(scenery_line(k)) + ": ";
}

TEST(LevelFile, ScenerySettingAndItsParameters) {
    // The good file has no [scenery] section at all, which is allowed and must give the meadow by
    // day. Once the section exists its setting is required, as the "setting missing" row below
    // shows.
    LevelLoad plain = LevelFile::parse(kGood, "good.toml");
    ASSERT_TRUE(plain.ok()) << plain.error;
    EXPECT_EQ(plain.level->scenery.setting, ScenerySettings::Setting::meadow);
    EXPECT_EQ(plain.level->scenery.light, ScenerySettings::Light::day);

    LevelLoad r = LevelFile::parse(
        with_scenery("setting = \"harbour\"\nlight = \"dusk\"\ndensity = 1.5\nwater = \"left\"\n"),
        "good.toml");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.level->scenery.setting, ScenerySettings::Setting::harbour);
    EXPECT_EQ(r.level->scenery.light, ScenerySettings::Light::dusk);
    EXPECT_FLOAT_EQ(r.level->scenery.density, 1.5f);
    // The side is kept as a flag, so "left" reads as true. Any text other than the two sides is
    // refused in the table below.
    EXPECT_TRUE(r.level->scenery.water_left);
    // Every setting's name is read back as its own setting.
    for (size_t i = 0; i < kSceneryNames.size(); ++i) {
        LevelLoad n = LevelFile::parse(
            with_scenery("setting = \"" + std::string(kSceneryNames[i]) + "\"\n"), "good.toml");
        ASSERT_TRUE(n.ok()) << n.error;
        // The position of a name in kSceneryNames doubles as the value of the enum, so the two
        // lists must keep the same order. A name inserted in one of them alone makes every later
        // setting read as its neighbour, and this is where it shows.
        EXPECT_EQ(int(n.level->scenery.setting), int(i)) << kSceneryNames[i];
    }
}

// A suite of its own lets these rows be listed after the helpers they call, and it gives their
// failures a separate name. The rows reuse BadCase and its printer.
class SceneryErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneryErrors, NameThePlaceTheFieldAndWhatWasExpected) {
    const BadCase& c = GetParam();
    LevelLoad r = LevelFile::parse(c.text, "content/levels/bad.toml");
    // The fatal form matters for the same reason as in LevelFileErrors: there is no message to
    // search when the file was accepted.
    ASSERT_FALSE(r.ok()) << c.what;
    for (const std::string& p : c.parts)
        EXPECT_NE(r.error.find(p), std::string::npos) << c.what << ": " << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneryErrors,
    ::testing::Values(
        BadCase{"unknown setting",
                with_scenery("setting = \"moon\"\n"),
                {at_scenery(1) + "field 'scenery.setting': expected one of \"meadow\", "
                                 "\"harbour\", \"coast\", \"mountain\", \"city\", \"desert\""}},
        BadCase{"setting in another case",
                with_scenery("setting = \"Harbour\"\n"),
                {at_scenery(1) + "field 'scenery.setting'"}},
        BadCase{"setting not a text",
                with_scenery("setting = 2\n"),
                {at_scenery(1) + "field 'scenery.setting'", "one of"}},
        BadCase{"setting missing",
                with_scenery("density = 1\n"),
                {"'scenery.setting'", "missing; expected one of"}},
        BadCase{"unknown light",
                with_scenery("setting = \"city\"\nlight = \"noon\"\n"),
                {at_scenery(2) + "field 'scenery.light': expected one of \"day\", \"dusk\""}},
        BadCase{"density out of range",
                with_scenery("setting = \"city\"\ndensity = 4\n"),
                {at_scenery(2) + "field 'scenery.density': expected a number from 0 to 3"}},
        BadCase{"water on no side",
                with_scenery("setting = \"coast\"\nwater = \"up\"\n"),
                {at_scenery(2) + "field 'scenery.water'", "\"left\", \"right\""}},
        BadCase{"unknown key",
                with_scenery("setting = \"city\"\nfog = 3\n"),
                {at_scenery(2) + "field 'scenery.fog': unknown key"}},
        BadCase{"not a table",
                with_line(3, "laps = 5\nscenery = \"city\""),
                {"bad.toml:4: field 'scenery': expected a table ([scenery])"}}));

TEST(LevelFile, ReadsTheIntroAndRefusesWhatItCannotUse) {
    // The values differ from one another and are written as one block, so a reader that mixes up
    // fade_rate and pulse_rate fails on both.
    std::string good = std::string(kGood) +
                       "\n[intro]\nclips = \"intro_2.toml\"\nsequence = \"fade\"\n"
                       "fade_rate = 0.4\ncountdown = \"beat\"\npulse_rate = 0.7\n";
    LevelLoad r = LevelFile::parse(good, "square.toml");
    ASSERT_TRUE(r.ok()) << r.error;
    const IntroSettings& in = r.level->intro;
    EXPECT_EQ(in.clips, "intro_2.toml");
    EXPECT_EQ(in.sequence, IntroSettings::Sequence::fade);
    EXPECT_FLOAT_EQ(in.fade_rate, 0.4f);
    EXPECT_EQ(in.countdown, IntroSettings::Countdown::beat);
    EXPECT_FLOAT_EQ(in.pulse_rate, 0.7f);

    // Each row is one line placed alone under [intro]. Every key is thus tried without the others,
    // and the error must be about that key and not about something left out.
    struct Case {
        const char* line;
        const char* field;
        const char* expected;
    };
    // A clip file is given by its bare name: one with folders in it, one with another ending and a
    // value that is no text all get the same message. The fade rate starts at 0.05, so 0 is just
    // out of range, and the last row has a key the section does not know.
    const Case cases[] = {
        {"clips = \"../../etc/passwd\"", "'intro.clips'", "the name of a clip file"},
        {"clips = \"sub/intro.toml\"", "'intro.clips'", "the name of a clip file"},
        {"clips = \"intro.txt\"", "'intro.clips'", "the name of a clip file"},
        {"clips = 3", "'intro.clips'", "the name of a clip file"},
        {"sequence = \"cut\"", "'intro.sequence'", "one of \"scripted\", \"fade\""},
        {"countdown = 2", "'intro.countdown'", "one of \"heartbeat\", \"beat\""},
        {"fade_rate = 0", "'intro.fade_rate'", "a number from 0.05 to 20"},
        {"pulse = 1", "'intro.pulse'", "unknown key"},
    };
    // Starts at 1 because lines are counted from 1. The 51 line breaks of kGood bring it to 52,
    // the line of the [intro] header that is appended next.
    int line = 1;
    for (char ch : std::string(kGood)) line += ch == '\n';
    for (const Case& c : cases) {
        std::string text = std::string(kGood) + "[intro]\n" + c.line + "\n";
        LevelLoad bad = LevelFile::parse(text, "bad.toml");
        ASSERT_FALSE(bad.ok()) << c.line;
        // The offending line comes right after the header, hence line + 1, which is 53. The colon
        // at the end keeps a longer number that merely starts with the same digits from passing.
        EXPECT_NE(bad.error.find("bad.toml:" + std::to_string(line + 1) + ":"), std::string::npos)
            << bad.error;
        EXPECT_NE(bad.error.find(c.field), std::string::npos) << bad.error;
        EXPECT_NE(bad.error.find(c.expected), std::string::npos) << bad.error;
    }
}

// Nesting beyond any level's needs is refused before parsing: the parser would recurse once
// per level (a 41 KB file of 20,000 levels overflowed the stack).
TEST(LevelFile, DeepNestingIsRefusedByLineBeforeParsing) {
    auto repeat = [](std::string_view part, int n) {
        std::string out;
        // The size is known beforehand, so the text is built in one allocation even for 20,000
        // copies.
        out.reserve(part.size() * size_t(n));
        for (int i = 0; i < n; ++i) out += part;
        return out;
    };
    const std::string head = "name = \"Deep\"\nnumber = 1\nlaps = 1\n";
    struct Deep {
        const char* what;
        std::string text;
        int line;
    };
    // The first five rows each nest 20,000 levels in a different way, since keys, headers, lists
    // and inline tables each need counting. The last two sit just above the limit and show that
    // levels add up: [spawners] is one and stars.a.b.c.d.e.f.g eight more, which makes 9. In the
    // segment row the brackets and the brace alone make 7, and the names track and segments bring
    // that to 9.
    const Deep cases[] = {
        {"dotted key", head + "a" + repeat(".a", 20000) + " = 1\n", 4},
        {"table header", head + "\n[a" + repeat(".a", 20000) + "]\n", 5},
        {"array of tables", head + "[[a" + repeat(".a", 20000) + "]]\n", 4},
        {"nested lists", head + "a = " + repeat("[", 20000) + repeat("]", 20000) + "\n", 4},
        {"nested inline tables",
         head + "a = " + repeat("{ b = ", 20000) + "1" + repeat(" }", 20000), 4},
        {"one over the limit", head + "[spawners]\nstars.a.b.c.d.e.f.g = 1\n", 5},
        {"lists in a segment", head + "[track]\nsegments = [{ straight = [[[[[1]]]]] }]\n", 5},
    };
    for (const Deep& c : cases) {
        LevelLoad r = LevelFile::parse(c.text, "deep.toml");
        ASSERT_FALSE(r.ok()) << c.what;
        // The whole message is compared, not just a part. That proves the refusal came from the
        // nesting check, because a syntax error or an unknown key for the same line would read
        // differently.
        EXPECT_EQ(r.error, "deep.toml:" + std::to_string(c.line) +
                               ": expected keys, tables and lists nested at most 8 deep")
            << c.what;
    }
    // Within the limit the reader decides; dots and brackets in texts, numbers and comments do
    // not count.
    LevelLoad near = LevelFile::parse(with_line(33, "stars.a.b.c.d.e.f = 1"), "near.toml");
    // The same key with one name fewer makes exactly 8 levels, section included, so it passes the
    // nesting check. The reader then stops at the first name under stars that it does not know,
    // which is a, and not at the deepest one.
    EXPECT_NE(near.error.find("near.toml:33: field 'spawners.stars.a': unknown key"),
              std::string::npos)
        << near.error;
    // Both the text and the comment after it would be far over the limit if their dots and
    // brackets were counted.
    std::string quoted =
        with_line(1, "name = \"a.b.c.d.e.f.g.h.i [[[[[[[[[[\"  # a.b.c.d.e.f.g.h.i [[[[[[[[[[");
    // Adds a header whose quoted key holds ten dots and yet is a single name. It is still refused,
    // but as an unknown key, and that message can come only from a file that got past the nesting
    // check.
    quoted = replaced(quoted, "[fuel]", "[\"f.u.e.l.x.y.z.w.v.u.t\"]\n[fuel]");
    LevelLoad q = LevelFile::parse(quoted, "quoted.toml");
    EXPECT_NE(q.error.find("'f.u.e.l.x.y.z.w.v.u.t': unknown key"), std::string::npos) << q.error;
    // Covers a text in triple single quotes, followed by a comment that holds three double quotes.
    // If the check took those for the start of a long text, it would misjudge the rest of the
    // file. Nothing else here is wrong, so this file has to load without an error.
    LevelLoad lit = LevelFile::parse(
        with_line(1, "name = '''a.b.c.d.e.f.g.h [[[[[[[[[['''\n# \"\"\" [[[[[[[[["), "lit.toml");
    EXPECT_TRUE(lit.ok()) << lit.error;
}

TEST(LevelFile, ReadsPickupGenerators) {
    LevelLoad r = LevelFile::parse(
        with_line(36,
                  "revive_token = false\n"
                  "generators = [{ template = \"fuel\", interval_min = 30, interval_max = 50, "
                  "height = 3 }, { template = \"stunt_ramp\" }]"),
        "content/levels/good.toml");
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& g = r.level->spawners.generators;
    // Fatal, because the entries are indexed right after it.
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].template_name, "fuel");
    EXPECT_EQ(g[0].timing.interval_min, 30);
    EXPECT_EQ(g[0].timing.interval_max, 50);
    EXPECT_FLOAT_EQ(g[0].timing.height, 3);
    EXPECT_EQ(g[1].template_name, "stunt_ramp");
    // What the second generator leaves out comes from a default IntervalSpawner and not from the
    // generator listed before it.
    EXPECT_EQ(g[1].timing.interval_max, IntervalSpawner{}.interval_max);
}

TEST(LevelFile, OpenTrackNeedNotClose) {
    std::string text =
        replaced(with_line(6, "closed = false"), "{ straight = 200 }", "{ straight = 100 }");
    // Traffic needs a track that closes, so it has to be switched off or the file would be refused
    // for that reason instead. A single number is accepted in place of the list and stands for all
    // three lanes.
    text = replaced(text, "vehicles_per_lane = [1, 2, 3]", "vehicles_per_lane = 0");
    LevelLoad r = LevelFile::parse(text, "open.toml");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_FALSE(r.level->closed);
    // The counterpart of the check in ReadsEverySection: the mover follows the track's flag here
    // as well, without a key of its own.
    EXPECT_FALSE(r.level->mover.closePath);
    EXPECT_EQ(r.level->waypoints.back().name, "Waypoint");  // the end of an open track
}

TEST(LevelFile, FileNamedAfterItsNumberMustHoldThatNumber) {
    // mkdtemp needs the six X at the end and writes the real name over them, so the pattern must
    // be a string that can be changed. The path is taken from it after the call, not before.
    std::string pattern = (std::filesystem::temp_directory_path() / "skv_level_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::filesystem::path dir = pattern;
    // Removed however the test ends.
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() {
            // With an error code, remove_all reports a failed removal instead of throwing it. A
            // destructor must not let an exception out, least of all while a failed test is being
            // left.
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{dir};
    std::string path = (dir / "level_5.toml").string();
    { std::ofstream(path) << kGood; }
    // The stream in the block above is a temporary that is destroyed with its statement, so the
    // text is written and the file closed before it is read here. The file is named for level 5
    // but holds number 2.
    LevelLoad r = LevelFile::load(path);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find(path + ":2: field 'number': expected 5"), std::string::npos) << r.error;

    // The same text under a name without a number has nothing to disagree with, so it loads.
    std::string other = (dir / "any_name.toml").string();
    { std::ofstream(other) << kGood; }
    EXPECT_TRUE(LevelFile::load(other).ok());

    // A missing file and a folder each get a message of their own, so that a wrong path is not
    // mistaken for a faulty level.
    LevelLoad missing = LevelFile::load((dir / "level_9.toml").string());
    EXPECT_NE(missing.error.find("level_9.toml: no such file"), std::string::npos) << missing.error;
    LevelLoad folder = LevelFile::load(dir.string());
    EXPECT_NE(folder.error.find("is a folder, not a file"), std::string::npos) << folder.error;
}

TEST(LevelFile, NumberInName) {
    // The folder is ignored, but the rest of the name has to match from its first letter to the
    // end of .toml. Anything else gives 0, which cannot be mistaken for a level because numbers
    // start at 1. The name alone is judged here: 12 is returned even though a level file may not
    // hold a number above 9.
    EXPECT_EQ(LevelFile::number_in_name("content/levels/level_3.toml"), 3);
    EXPECT_EQ(LevelFile::number_in_name("level_12.toml"), 12);
    EXPECT_EQ(LevelFile::number_in_name("level_.toml"), 0);
    EXPECT_EQ(LevelFile::number_in_name("level_3.toml.bak"), 0);
    EXPECT_EQ(LevelFile::number_in_name("level_x.toml"), 0);
    EXPECT_EQ(LevelFile::number_in_name("my_level_3.toml"), 0);
}

// Every shipped level reads, closes, turns both ways, can meet its objectives and be
// finished on fuel, and is a track of its own.
TEST(LevelFile, ShippedLevelsAreValid) {
    LevelList levels;
    std::string error;
    // The tests on shipped levels read the real content folder, so they can fail after a change to
    // a level file alone. Nothing below makes sense without the list, hence the fatal form.
    ASSERT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
    ASSERT_GE(levels.size(), 6u);
    std::set<std::pair<int, int>> shapes;  // (length, laps)
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelSettings& l = *levels[i];
        SCOPED_TRACE(l.path);
        // The list has to come in order of number, starting at 1, so that entry 0 is level 1 and
        // each entry holds its index plus one. A gap or a double number fails at the first level
        // after it.
        EXPECT_EQ(l.number, int(i) + 1) << "numbered without gaps";
        EXPECT_GE(l.laps, 1);
        EXPECT_TRUE(l.closed);
        // The layout is worked out again from the segments, so that closing is measured here and
        // not taken from the flag checked above. On failure the gap and the heading error tell how
        // far off the track is.
        TrackLayout layout(l.segments);
        EXPECT_TRUE(layout.closes())
            << "gap " << layout.closing_gap() << ", heading " << layout.closing_heading_error();
        bool right = false, left = false;
        for (const TrackWaypoint& w : l.waypoints) {
            right = right || w.name == "r";
            left = left || w.name == "l";
        }
        EXPECT_TRUE(right && left) << "turns both ways";
        // A race cannot ask for more than it places, or its objectives could never be met.
        EXPECT_LE(l.objectives.checkpoints, l.spawners.checkpoints.total);
        EXPECT_LE(l.objectives.stars, l.spawners.stars.total);
        // A fuel pickup comes before a full tank runs dry, even on the last lap of the
        // thirstiest bike (0.015 a second).
        bool fuel = false;
        for (const GeneratorSettings& g : l.spawners.generators)
            if (g.template_name == "fuel") {
                fuel = true;
                // The use of fuel grows by per_lap with each lap after the first, so the last lap
                // is the worst case. With a consumption of 0.01, three laps and 0.002 per lap, the
                // rate is 0.015 + 2 x 0.002 = 0.019 a second.
                float last_lap_rate =
                    std::max(l.fuel.consumption, 0.015f) + float(l.laps - 1) * l.fuel.per_lap;
                // A full tank counts as 1. At a rate of 0.019, pickups at most 50 seconds apart
                // use up 0.95 and pass, while 53 seconds would use 1.007 and fail. The longest
                // interval is taken because it is the one that can leave the rider dry.
                EXPECT_LT(float(g.timing.interval_max) * last_lap_rate, 1.0f);
            }
        EXPECT_TRUE(fuel) << "the race places fuel";
        // insert reports false when the pair is already there. Lengths are cut to whole units, so
        // two tracks that differ by a fraction count as the same, while equal lengths with
        // different lap counts do not.
        EXPECT_TRUE(shapes.insert({int(l.track_length), l.laps}).second) << "a track of its own";
    }
}

// Every shipped level opens with an intro of its own: its own clip file, which reads and
// holds the clips the intro plays.
TEST(LevelFile, ShippedLevelsHaveTheirOwnIntro) {
    LevelList levels;
    std::string error;
    ASSERT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
    std::set<std::string> files;
    for (const auto& l : levels) {
        // Adds the path of the level to every failure below, which would otherwise not say which
        // of the levels it came from.
        SCOPED_TRACE(l->path);
        // A second level that uses the same clip file makes insert report false, and the message
        // then names the shared file.
        EXPECT_TRUE(files.insert(l->intro.clips).second) << l->intro.clips << " is shared";
        ClipFileLoad load =
            AnimationClipFile::load(std::string(SKV_CONTENT_DIR) + "/clips/" + l->intro.clips);
        ASSERT_TRUE(load.ok()) << load.error;
        EXPECT_EQ(load.object, "intro");
        std::set<std::string> names;
        // The clips are gathered by name, so their order does not matter and a file may hold more
        // than the three that are asked for below.
        for (const ClipRef& c : load.clips) names.insert(c->name);
        for (const char* clip : {"start", "slow_run", "boom_boom"})
            EXPECT_TRUE(names.count(clip)) << clip;
    }
}

// Damaged files: random bytes and cut-off copies of a good file are refused, never thrown.
TEST(LevelFile, DamagedInputIsRefusedWithoutThrowing) {
    // The fixed seed makes every run try the same 400 texts, so a failure can be repeated.
    Random rnd(99);
    std::string good = kGood;
    for (int i = 0; i < 400; ++i) {
        std::string text;
        // Even rounds damage a good file and so get deep into the reader, while odd rounds are
        // pure noise. Together they make 200 texts of each kind.
        if (i % 2 == 0) {
            text = good.substr(0, size_t(rnd.range_int(0, int(good.size()))));
            // The cut can leave nothing at all, and then there is no byte to change and the upper
            // bound of the index would be -1. The empty text is still parsed.
            if (!text.empty())
                text[size_t(rnd.range_int(0, int(text.size()) - 1))] = char(rnd.range_int(0, 255));
        } else {
            int n = rnd.range_int(0, 200);
            for (int k = 0; k < n; ++k) text += char(rnd.range_int(0, 255));
        }
        // Declared outside the macro, so that the result can still be examined after the call.
        LevelLoad r;
        EXPECT_NO_THROW(r = LevelFile::parse(text, "fuzz.toml"));
        // Being refused is not demanded, since a copy with one byte changed, for instance inside
        // the level's name, may still be a valid level.
        if (!r.ok()) {
            // Searching backwards from position 0 can match at the very start or nowhere, so this
            // asks whether the message begins with the file's name. That has to hold however
            // broken the text is.
            EXPECT_EQ(r.error.rfind("fuzz.toml", 0), 0u) << r.error;
        }
    }
}

}  // namespace
}  // namespace skv
