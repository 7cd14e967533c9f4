// The game program's command line, run as a child process: exit codes and what it prints.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "formats/replay_file.hpp"
#include "support/file_faults.hpp"

namespace skv {
namespace {

namespace fs = std::filesystem;

// The code stays -1 unless the child exited normally, so it can't be mistaken for one of the
// program's own exit codes.
struct Result {
    int code = -1;
    std::string out, err;
};

// Reads the bytes unchanged. A file that can't be opened gives an empty string, so a check for
// empty text does not prove that the file exists.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game through the shell and keeps each file a test makes inside one private folder, so
// tests can run side by side without meeting in the same names.
class Cli : public ::testing::Test {
  protected:
    // A folder of its own per test (a parameterised test's name holds a '/'), removed after
    // the test whether it passed or not.
    void SetUp() override {
        // mkdtemp() overwrites the six X in place, which is why the pattern is a mutable string.
        // `dir` is set only after it succeeded.
        std::string pattern = (fs::temp_directory_path() / "skv_cli_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The error code overload keeps a failed removal from throwing out of the teardown. An
        // empty `dir` means that SetUp() never made a folder, so there is nothing to remove.
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    // Runs the game with arguments (each quoted for the shell); `env` goes before the program.
    // Standard output goes to `out_to` when given (such as /dev/full).
    Result run(const std::vector<std::string>& args, const std::string& env = "",
               const std::string& out_to = "") {
        // `env` goes in unquoted, so that it can be several words, such as "timeout 60" or "env -u
        // DISPLAY", while the program's path is quoted against spaces.
        std::string cmd = env + " '" + std::string(SKV_GAME_EXE) + "'";
        for (const std::string& a : args) {
            std::string q;
            // A single quote can't be escaped inside single quotes, so it closes the quoting, adds
            // an escaped quote and opens it again: it's becomes 'it'\''s'.
            for (char c : a) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
            cmd += " '" + q + "'";
        }
        // Both captures have fixed names in the test's folder, and each run overwrites those of
        // the run before. The texts are therefore copied into the Result before returning, and
        // tests that count the files in the folder must allow for these two.
        fs::path out = dir / "stdout", err = dir / "stderr";
        // Standard input comes from /dev/null, so a program that tried to read it would see the
        // end of the file at once instead of hanging the test.
        cmd += " >'" + (out_to.empty() ? out.string() : out_to) + "' 2>'" + err.string() +
               "' </dev/null";
        int status = std::system(cmd.c_str());
        Result r;
        // The exit status is meaningful only after a normal exit, so anything else is reported as
        // -1.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (out_to.empty()) r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }

    // Returns the full path, ready to be used as an argument. The stream is a temporary that
    // closes at the end of its statement, so the file is complete before a child process can read
    // it; an existing file of that name is replaced.
    std::string write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    // The test's private folder; empty until SetUp() has made it.
    fs::path dir;
};

// The summary without its "wall_seconds" and "process_seconds" members, the ones that differ
// from run to run.
std::string without_wall_seconds(std::string json) {
    // Each member is cut together with the comma after it: {"wall_seconds":0.5,"a":1} becomes
    // {"a":1}. With no comma after it, everything to the end of the text goes, the closing brace
    // included, which still compares well when both sides are treated the same way.
    for (const char* name : {"\"wall_seconds\":", "\"process_seconds\":"}) {
        size_t at = json.find(name);
        if (at == std::string::npos) continue;
        size_t end = json.find(',', at);
        json.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    }
    return json;
}

// The text with the first line `from` replaced by `to`.
std::string replaced_line(std::string text, const std::string& from, const std::string& to) {
    // The newlines on both sides make this match whole lines only, so "level 2" can't hit "level
    // 21". It also means that the very first line of a text is never found.
    size_t at = text.find("\n" + from + "\n");
    if (at == std::string::npos) {
        // A missing line fails the test but does not stop it, because a function that returns a
        // value can't use a fatal assertion. The text then goes back unchanged.
        ADD_FAILURE() << "no line " << from;
        return text;
    }
    // Skips the leading newline of the match and replaces just the line's own characters, so the
    // line count stays the same and line numbers in error messages still hold.
    return text.replace(at + 1, from.size(), to);
}

// The path of a shipped level in the content folder. Tests that need a changed level copy its text
// into their own folder and leave this file alone.
std::string level_file(int n) {
    return std::string(SKV_CONTENT_DIR) + "/levels/level_" + std::to_string(n) + ".toml";
}

TEST_F(Cli, HelpDescribesEveryCommandAndOption) {
    Result r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* s : {"Usage:",        "validate FILE",     "simulate",
                          "--level N",     "--level-file FILE", "--data-dir DIR",
                          "--fullscreen",  "--no-vsync",        "--render-scale S",
                          "'auto' starts", "--screenshot FILE", "--frames N",
                          "--seconds S",   "--seed K",          "--input FILE",
                          "--trace FILE",  "touch_down X Y",    "swipe left|right|up|down",
                          "wall_seconds",  "process_seconds",   "store_status",
                          "Exit codes",    "--audio-out FILE",  "sounds_played",
                          "--record FILE", "--replay FILE",     "--bot",
                          "--bot-skill S", "--bike N"})
        EXPECT_NE(r.out.find(s), std::string::npos) << s;
    // Help also wins after a command name, even though simulate without --seconds would otherwise
    // be refused.
    EXPECT_EQ(run({"simulate", "--help"}).code, 0);
}

// Calls the parser directly and needs no child process or folder, so it is a plain test outside
// the fixture.
TEST(CliRenderScale, ParsesScalesAndAuto) {
    const struct {
        std::vector<std::string> args;
        // Compared exactly, which is sound here because 0.5, 0.75 and 1 have exact binary forms
        // and the other two are named constants. With no argument the scale is kByDriver, which is
        // a different choice from an explicit 'auto'.
        float scale;
    } cases[] = {
        {{}, RenderScale::kByDriver},    {{"--render-scale", "auto"}, RenderScale::kAuto},
        {{"--render-scale=0.5"}, 0.5f},  {{"--render-scale", "0.75"}, 0.75f},
        {{"--render-scale", "1"}, 1.0f},
    };
    for (const auto& c : cases) {
        CommandLine cmd;
        std::string error;
        ASSERT_TRUE(CommandLine::parse(c.args, cmd, error)) << error;
        // The check for an empty list matters because back() on an empty vector is undefined, and
        // the first case has no arguments.
        EXPECT_EQ(cmd.render_scale, c.scale) << (c.args.empty() ? "" : c.args.back());
    }
}

// One refused command line. The message is a fragment to look for in standard error, not the whole
// text, so a row can name just the part that tells its rule apart.
struct BadArgs {
    std::vector<std::string> args;
    std::string message;
};

// GoogleTest finds this by the type's namespace and prints the arguments as a readable command
// line when a row fails; otherwise it would dump the struct's raw bytes. It has to stay in the
// namespace of BadArgs.
void PrintTo(const BadArgs& b, std::ostream* os) {
    for (const std::string& a : b.args) *os << a << ' ';
}

// Adds the table row to the Cli fixture, so each row gets its own folder and its own child
// process. The suite is instantiated twice, here for the general options and near the end for the
// balance command.
class CliBadArguments : public Cli, public ::testing::WithParamInterface<BadArgs> {};

// Usage errors share one contract: exit code 2, the reason and a pointer to the help on standard
// error, and nothing on standard output, so a script reading the output never takes an error for a
// result. Failures in the content of a file give code 1 instead, as the tests below show.
TEST_P(CliBadArguments, ExitWithCodeTwoAndSayWhy) {
    Result r = run(GetParam().args);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("skarvello --help"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

// The rows sit on the edges of the rules. Level 0 fails the range from 1 to 9, while level 8
// passes it and is refused because there is no such level. 2026-02-29 is well formed but 2026 is
// not a leap year. "nan" has rows of its own because each comparison with it is false, so a test
// such as x < 0 || x > 1 would let it through. No row creates the files it names.
INSTANTIATE_TEST_SUITE_P(
    Table, CliBadArguments,
    ::testing::Values(
        BadArgs{{"--bogus"}, "unknown option '--bogus'"},
        BadArgs{{"--levels", "1-2"}, "unknown option '--levels'"},
        BadArgs{{"stray"}, "unexpected argument 'stray'"},
        BadArgs{{"--level"}, "option --level needs a value"},
        BadArgs{{"--level", "0"}, "--level: expected a level number from 1 to 9, found '0'"},
        BadArgs{{"--level=two"}, "found 'two'"},
        BadArgs{{"--level", "1", "--level", "2"}, "option --level is given twice"},
        BadArgs{{"--fullscreen=yes"}, "option --fullscreen takes no value"},
        BadArgs{{"--frames", "10"}, "--frames goes with --screenshot FILE"},
        BadArgs{{"--screenshot", "a.png", "--frames", "0"},
                "--frames: expected a number of frames"},
        BadArgs{{"--seed", "3"}, "option --seed does not apply to play"},
        BadArgs{{"--data-dir="}, "option --data-dir needs a non-empty value"},
        BadArgs{{"--render-scale", "0.4"},
                "--render-scale: expected a scale from 0.5 to 1 or "
                "'auto', found '0.4'"},
        BadArgs{{"--render-scale=1.01"}, "found '1.01'"},
        BadArgs{{"--render-scale", "Auto"}, "found 'Auto'"},
        BadArgs{{"--render-scale", "nan"}, "found 'nan'"},
        BadArgs{{"--render-scale", "0.75x"}, "found '0.75x'"},
        BadArgs{{"--render-scale"}, "option --render-scale needs a value"},
        BadArgs{{"simulate", "--level", "1", "--seconds", "5", "--render-scale", "1"},
                "option --render-scale does not apply to simulate"},
        BadArgs{{"validate"}, "validate needs a FILE"},
        BadArgs{{"validate", "a.toml", "b.toml"}, "validate takes one FILE; unexpected 'b.toml'"},
        BadArgs{{"validate", "--level", "1", "a.toml"},
                "option --level does not apply to validate"},
        BadArgs{{"simulate", "--seconds", "5", "--scene", "menu;rm"},
                "--scene: expected a scene name of letters, digits and _"},
        BadArgs{{"--scene="}, "--scene: expected a scene name"},
        BadArgs{{"simulate", "--level", "1", "--scene", "menu", "--seconds", "5"},
                "--scene and --level both name where to start"},
        BadArgs{{"simulate", "--seconds", "5", "--now", "2026-02-29T10:00:00"},
                "--now: expected a local date and time YYYY-MM-DDTHH:MM:SS, found "
                "'2026-02-29T10:00:00'"},
        BadArgs{{"--now", "2026-13-01T10:00:00"}, "--now: expected a local date and time"},
        BadArgs{{"--now", "2026-01-01 10:00:00"}, "--now: expected a local date and time"},
        BadArgs{{"--now", "2026-01-01T24:00:00"}, "--now: expected a local date and time"},
        BadArgs{{"simulate", "--level", "1", "--level-file", "a.toml", "--seconds", "5"},
                "--level and --level-file both name the race; give one of them"},
        BadArgs{{"--level-file="}, "option --level-file needs a non-empty value"},
        BadArgs{{"validate", "--level-file", "a.toml"},
                "option --level-file does not apply to validate"},
        BadArgs{{"simulate", "--level-file", "a.toml", "--seconds", "1", "--trace", "a.toml"},
                "--trace 'a.toml' and --level-file 'a.toml' are the same file"},
        BadArgs{{"simulate", "--level", "1"}, "simulate needs --seconds S"},
        BadArgs{{"simulate", "--level", "1", "--seconds", "-3"},
                "--seconds: expected game seconds"},
        BadArgs{{"simulate", "--level", "1", "--seconds", "nan"},
                "--seconds: expected game seconds"},
        BadArgs{{"simulate", "--level", "1", "--seconds", "5", "--seed", "-1"},
                "--seed: expected a whole number"},
        BadArgs{{"simulate", "--level", "1", "--seconds", "5", "--seed", "99999999999999999999"},
                "--seed: expected a whole number"},
        BadArgs{{"simulate", "--level", "1", "--seconds", "5", "--fullscreen"},
                "option --fullscreen does not apply to simulate"},
        BadArgs{{"simulate", "--level", "8", "--seconds", "5"}, "there is no level 8"},
        // Replays.
        BadArgs{{"simulate", "--replay", "a.replay", "--level", "2"},
                "--level does not go with --replay: the replay file says it"},
        BadArgs{{"simulate", "--replay", "a.replay", "--seconds", "5"},
                "--seconds does not go with --replay"},
        BadArgs{{"simulate", "--replay", "a.replay", "--seed", "1"},
                "--seed does not go with --replay"},
        BadArgs{{"--replay", "a.replay", "--record", "b.replay"},
                "--record does not go with --replay"},
        BadArgs{{"--replay", "a.replay", "--data-dir", "d"},
                "--data-dir does not go with --replay"},
        BadArgs{{"simulate", "--replay", "a.replay", "--events", "a.replay"},
                "--events 'a.replay' and --replay 'a.replay' are the same file"},
        BadArgs{{"simulate", "--level", "1", "--seconds", "1", "--input", "in.txt", "--record",
                 "in.txt"},
                "--record 'in.txt' and --input 'in.txt' are the same file"},
        BadArgs{{"--record="}, "option --record needs a non-empty value"},
        // Ads.
        BadArgs{{"simulate", "--level", "1", "--seconds", "5", "--ads-fill", "1.5"},
                "--ads-fill: expected a share of filled ad requests from 0 to 1, found '1.5'"},
        BadArgs{{"--ads-fill=-0.1"}, "--ads-fill: expected a share"},
        BadArgs{{"--ads-fill", "nan"}, "--ads-fill: expected a share"},
        // The bot rider's options.
        BadArgs{{"simulate", "--bot", "--seconds", "5"},
                "--bot rides a race; give it one with --level N or --level-file FILE"},
        BadArgs{{"simulate", "--level", "1", "--bot", "--bot-skill", "1.5"},
                "--bot-skill: expected a skill from 0 to 1, found '1.5'"},
        BadArgs{{"simulate", "--level", "1", "--bot", "--bot-skill=nan"}, "found 'nan'"},
        BadArgs{{"simulate", "--level", "1", "--bot", "--bot-skill", "-0.1"}, "found '-0.1'"},
        BadArgs{{"simulate", "--level", "1", "--bot", "--bot-skill", "0.5x"}, "found '0.5x'"},
        BadArgs{{"simulate", "--level", "1", "--seconds", "5", "--bot-skill", "0.5"},
                "--bot-skill goes with --bot"},
        BadArgs{{"simulate", "--level", "1", "--bot=yes"}, "option --bot takes no value"},
        BadArgs{{"simulate", "--level", "1", "--bot", "--bike", "6"},
                "--bike: expected a bike number from 1 to 5, found '6'"},
        BadArgs{{"simulate", "--level", "1", "--bot", "--bike", "2", "--data-dir", "d"},
                "--bike sets the bike in the store in memory"},
        BadArgs{{"--level", "1", "--bot"}, "option --bot does not apply to play"},
        BadArgs{{"simulate", "--replay", "a.replay", "--bot"}, "--bot does not go with --replay"}));

// No --seconds is given: with --bot the length has a default, and the run ends with the race.
TEST_F(Cli, SimulateWithABotRidesTheRaceToItsEnd) {
    Result a = run(
        {"simulate", "--level", "3", "--bot", "--bot-skill", "0.9", "--bike", "3", "--seed", "5"});
    ASSERT_EQ(a.code, 0) << a.err;
    // Any outcome but "racing" will do. The test asks that the race came to an end within the time
    // limit, not that the bot won it.
    EXPECT_EQ(a.out.find("\"outcome\":\"racing\""), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("\"full_health\":8"), std::string::npos) << a.out;  // bike 3
    // The same arguments must give the same race, bot included, so the bot may draw on the seed
    // but not on the clock.
    Result b = run(
        {"simulate", "--level", "3", "--bot", "--bot-skill", "0.9", "--bike", "3", "--seed", "5"});
    EXPECT_EQ(without_wall_seconds(a.out), without_wall_seconds(b.out));
    // The defaults are read from the parser itself, because the summary of a run would show them
    // only indirectly. Bike 0 lies outside the 1 to 5 that --bike accepts, so it can stand for an
    // option that was not given.
    CommandLine cmd;
    std::string error;
    ASSERT_TRUE(CommandLine::parse({"simulate", "--level", "2", "--bot"}, cmd, error)) << error;
    EXPECT_TRUE(cmd.bot);
    EXPECT_FLOAT_EQ(cmd.bot_skill, 0.7f);
    EXPECT_EQ(cmd.seconds, CommandLine::kBotSeconds);
    EXPECT_EQ(cmd.bike, 0);
}

// The date is pinned so that the run does not depend on the day it is made. It is also the valid
// counterpart of the refused 2026-02-29, since 2028 is a leap year.
TEST_F(Cli, SimulateWithoutALevelRunsTheGameFromTheSplash) {
    std::string events = (dir / "events.jsonl").string();
    Result r =
        run({"simulate", "--seconds", "6", "--now", "2028-02-29T23:59:59", "--events", events});
    ASSERT_EQ(r.code, 0) << r.err;
    // Level 0 means that no race was chosen, and music and sound at 0 are the values of a fresh
    // store; the test of the menu switches shows them turn to 1.
    for (const char* key :
         {"\"level\":0", "\"scene\":\"menu\"", "\"music\":0", "\"sound\":0", "\"quit\":false"})
        EXPECT_NE(r.out.find(key), std::string::npos) << key << " in " << r.out;
    std::string log = slurp(events);
    // Both loads are checked, because the summary names only the scene the run ended in and would
    // not show that bef_menu came first.
    EXPECT_NE(log.find("\"type\":\"scene_load\",\"scene\":\"bef_menu\""), std::string::npos);
    EXPECT_NE(log.find("\"type\":\"scene_load\",\"scene\":\"menu\""), std::string::npos);

    // The back key on the main menu opens the quit dialog; a second press closes it.
    std::string input = write("back.txt", "30 back\n60 back\n");
    // The scene is given as MENU and reported as menu, so names are matched without regard to
    // case. Two seconds are 120 frames, which leaves room for both key presses at frames 30 and
    // 60.
    Result menu = run({"simulate", "--scene", "MENU", "--seconds", "2", "--input", input});
    ASSERT_EQ(menu.code, 0) << menu.err;
    EXPECT_NE(menu.out.find("\"scene\":\"menu\""), std::string::npos) << menu.out;
    EXPECT_NE(menu.out.find("\"quit\":false"), std::string::npos) << menu.out;

    // Level_77 is made of allowed characters, so it passes the argument check and fails only when
    // it is looked up. That is why the code is 1 here and not 2.
    Result unknown = run({"simulate", "--scene", "Level_77", "--seconds", "1"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_NE(unknown.err.find("there is no scene 'Level_77'; the scenes are bef_menu, menu"),
              std::string::npos)
        << unknown.err;
}

// Two runs of the program on one saved store: what the first switched stays switched.
TEST_F(Cli, MenuSwitchesSurviveARestartAndQuitYesEndsTheRun) {
    // All three runs below share this folder; it is the only thing that carries state from one
    // process to the next.
    std::string data = (dir / "data").string();
    // The privacy notice of the first run, settings, then the music switch and the sound
    // switch once the panel has slid in.
    std::string clicks =
        write("clicks.txt",
              "2 press accept\n30 touch_down 1156 56\n32 touch_up\n70 touch_down 750 450\n"
              "72 touch_up\n80 touch_down 750 370\n82 touch_up\n");
    std::string first_events = (dir / "first.jsonl").string();
    Result first = run({"simulate", "--scene", "menu", "--seconds", "3", "--data-dir", data,
                        "--input", clicks, "--events", first_events});
    ASSERT_EQ(first.code, 0) << first.err;
    // The value 1 stands for switched off, as the event with "on":false confirms.
    EXPECT_NE(first.out.find("\"music\":1,\"sound\":1"), std::string::npos) << first.out;
    std::string log = slurp(first_events);
    EXPECT_NE(log.find("\"type\":\"menu_music\",\"on\":false"), std::string::npos) << log;

    std::string second_events = (dir / "second.jsonl").string();
    // This run gets no input at all, so the 1s in its summary can come only from the saved store.
    Result second = run({"simulate", "--scene", "menu", "--seconds", "2", "--data-dir", data,
                         "--events", second_events});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_NE(second.out.find("\"music\":1,\"sound\":1"), std::string::npos) << second.out;
    EXPECT_EQ(slurp(second_events).find("menu_music"), std::string::npos);  // silent

    // The back key opens the quit dialog; its yes ends the run at once.
    std::string quit = write("quit.txt", "30 back\n40 touch_down 510 296\n42 touch_up\n");
    // Ten seconds would be 600 frames, but the release of the touch at frame 42 ends the run
    // there. The count of 42 shows that quitting takes effect in that same frame, and the status
    // "ok" that the store was still saved.
    Result q = run(
        {"simulate", "--scene", "menu", "--seconds", "10", "--data-dir", data, "--input", quit});
    ASSERT_EQ(q.code, 0) << q.err;
    EXPECT_NE(q.out.find("\"frames\":42,"), std::string::npos) << q.out;
    EXPECT_NE(q.out.find("\"quit\":true"), std::string::npos) << q.out;
    EXPECT_NE(q.out.find("\"store_status\":\"ok\""), std::string::npos) << q.out;
}

// A player who accepted the notice pauses a race: with the network's fill the pause brings
// an interstitial, a top banner and a rectangle; with --ads-fill 0 every request fails and
// the race goes on the same. The analytics go to the data directory.
TEST_F(Cli, AdsFillZeroFailsEveryRequestAndTheRaceGoesOn) {
    // The notice is accepted in a run of its own, so that the race below starts from a store that
    // already holds the answer.
    std::string accept = write("accept.txt", "2 press accept\n");
    // The interstitial is modal: it is closed before the popup's resume.
    std::string pause = write("pause.txt", "660 back\n900 press close\n910 press resume_button\n");
    // Filled by index, with fill 0 at [0] and fill 1 at [1], and compared after the loop.
    std::string summaries[2];
    // Each fill gets its own data folder, so the second round can't inherit the store or the
    // analytics of the first.
    for (const char* fill : {"1", "0"}) {
        SCOPED_TRACE(fill);
        std::string data = (dir / (std::string("data_") + fill)).string();
        Result first = run({"simulate", "--scene", "menu", "--seconds", "3", "--data-dir", data,
                            "--input", accept});
        ASSERT_EQ(first.code, 0) << first.err;
        EXPECT_NE(first.out.find("\"privacy_accepted\":true"), std::string::npos) << first.out;
        std::string events = (dir / (std::string("events_") + fill + ".jsonl")).string();
        // At 60 frames a second the pause comes at 11 s (frame 660), the interstitial is closed at
        // 15 s (900) and the race resumes at frame 910. The run ends at frame 1080, so the race is
        // moving again well before the summary is taken.
        Result r = run({"simulate", "--level", "1", "--seconds", "18", "--data-dir", data,
                        "--input", pause, "--events", events, "--ads-fill", fill});
        ASSERT_EQ(r.code, 0) << r.err;
        std::string log = slurp(events);
        if (*fill == '1') {
            // The whole object is matched as one string, so a change in one count, or in the order
            // of the kinds, fails the test.
            EXPECT_NE(r.out.find("\"ads_shown\":{\"banner_top\":1,\"banner_bottom\":2,\"rect\":1,"
                                 "\"interstitial\":1,\"rewarded\":0}"),
                      std::string::npos)
                << r.out;
        } else {
            EXPECT_NE(r.out.find("\"ads_shown\":{\"banner_top\":0,\"banner_bottom\":0,\"rect\":0,"
                                 "\"interstitial\":0,\"rewarded\":0}"),
                      std::string::npos)
                << r.out;
            EXPECT_NE(
                log.find("\"type\":\"ad_failed\",\"kind\":\"rewarded\",\"reason\":\"no fill\""),
                std::string::npos)
                << log;
            // A failed request must not be logged as loaded as well, whatever its kind.
            EXPECT_EQ(log.find("\"type\":\"ad_loaded\""), std::string::npos) << log;
        }
        EXPECT_NE(log.find("\"type\":\"analytics\",\"name\":\"game_paused\""), std::string::npos);
        EXPECT_NE(r.out.find("\"pauses\":1,"), std::string::npos) << r.out;
        // A time scale of 1 at the end shows that the race was really resumed; a popup still open
        // would have left it stopped.
        EXPECT_NE(r.out.find("\"time_scale\":1.000,"), std::string::npos) << r.out;
        // Without the ads' own fields, both runs are the same race.
        std::string race = without_wall_seconds(r.out);
        // Cuts the summary off where the ads' counts begin, which also drops the members after
        // them. The digit of the fill serves as the index: '1' - '0' is 1.
        summaries[*fill - '0'] = race.substr(0, race.find(",\"ads_shown\""));
        std::string analytics = slurp(fs::path(data) / "analytics.jsonl");
        EXPECT_NE(analytics.find("\"name\":\"game_paused\""), std::string::npos) << analytics;
        // Expected with both fills, so this entry can't be used to count the ads that were shown;
        // the summary's ads_shown is the place for that.
        EXPECT_NE(analytics.find("\"name\":\"interstitial_showed\""), std::string::npos);
    }
    // The race must not feel the ads: a request that changed the random numbers or the timing
    // would make these two differ.
    EXPECT_EQ(summaries[0], summaries[1]);
}

// Good files are answered on standard output and bad ones on standard error, and the tests compare
// both texts in full where they can, since editors and scripts may parse the file:line form.
TEST_F(Cli, ValidateGoodAndBadFiles) {
    Result good = run({"validate", level_file(1)});
    EXPECT_EQ(good.code, 0) << good.err;
    EXPECT_EQ(good.out, "ok: " + level_file(1) + "\n");

    // 100 is one above the highest lap count allowed, and it stands on the third line, which the
    // message must name.
    std::string bad = write("bad.toml", "name = \"Bad\"\nnumber = 1\nlaps = 100\n");
    Result r = run({"validate", bad});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, bad + ":3: field 'laps': expected an integer from 1 to 99\n");
    EXPECT_TRUE(r.out.empty());

    Result missing = run({"validate", (dir / "nothing.toml").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("nothing.toml: no such file"), std::string::npos) << missing.err;
}

// Runs one race twice with the same seed and input, then compares the summary and the trace. The
// trace is the stricter check, because two runs could part on the way and still end with equal
// totals.
TEST_F(Cli, SimulateIsDeterministicApartFromWallTime) {
    // The input mixes swipes, a raw touch drag, a comment line and a pause, so that each way of
    // steering goes through the comparison.
    std::string input =
        write("input.txt",
              "# lane changes\n30 swipe right\n90 touch_down 640 360\n"
              "92 touch_move 400 360\n94 touch_up\n200 back\n260 press resume_button\n");
    // Both runs share all arguments but the trace's name, which must not show up in the results.
    auto once = [&](const std::string& trace) {
        Result r = run({"simulate", "--level", "1", "--seconds", "12", "--seed", "5", "--input",
                        input, "--trace", (dir / trace).string()});
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out;
    };
    std::string a = once("a.csv"), b = once("b.csv");
    EXPECT_NE(a.find("\"wall_seconds\":"), std::string::npos) << a;
    // The process's time holds the run's, and the reading of the content before it.
    auto number = [](const std::string& s, const std::string& name) {
        // Skips the name, its two quotes and the colon, hence the 3. A missing member gives -1,
        // which makes the comparison with the wall time fail for process_seconds.
        size_t at = s.find("\"" + name + "\":");
        return at == std::string::npos ? -1.0 : std::stod(s.substr(at + name.size() + 3));
    };
    EXPECT_GT(number(a, "process_seconds"), number(a, "wall_seconds")) << a;
    EXPECT_LT(number(a, "process_seconds"), 60) << a;
    EXPECT_EQ(without_wall_seconds(a), without_wall_seconds(b));
    // Twelve seconds make 720 frames. The game clock lags the real one by 0.9833 s, which is 59
    // steps of 1/60 s, because the pause between the back key at frame 200 and the resume at 260
    // holds it still.
    for (const char* key :
         {"\"level\":1", "\"seed\":5", "\"frames\":720", "\"game_seconds\":11.0167",
          "\"real_seconds\":12.0000", "\"current_point\":", "\"player_state\":\"alive\""})
        EXPECT_NE(a.find(key), std::string::npos) << key << " in " << a;
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 1);  // one JSON object on one line
    std::string ta = slurp(dir / "a.csv");
    EXPECT_EQ(ta, slurp(dir / "b.csv"));
    // One line more than the 720 frames.
    EXPECT_EQ(std::count(ta.begin(), ta.end(), '\n'), 721);
}

TEST_F(Cli, SimulateWritesTheSameEventsForTheSameSeedAndInput) {
    std::string input = write("input.txt", "30 swipe right\n200 back\n");
    // Returns the event log rather than the summary, so the two runs are compared event by event.
    auto once = [&](const std::string& events) {
        Result r = run({"simulate", "--level", "1", "--seconds", "5", "--seed", "3", "--input",
                        input, "--events", (dir / events).string()});
        EXPECT_EQ(r.code, 0) << r.err;
        return slurp(dir / events);
    };
    std::string a = once("a.jsonl");
    EXPECT_EQ(a, once("b.jsonl"));
    // rfind with position 0 matches only at the start of the text, so this asks that the load of
    // the level is the very first event, at frame 0.
    EXPECT_EQ(a.rfind("{\"frame\":0,\"type\":\"scene_load\",\"scene\":\"Level_1\"", 0), 0u) << a;
    // The input file is also named as the events file. It is refused as a usage error before
    // anything is written, since the output would overwrite what the run has to read.
    Result same =
        run({"simulate", "--level", "1", "--seconds", "1", "--input", input, "--events", input});
    EXPECT_EQ(same.code, 2) << same.err;
}

// A bot's run stops as its race ends, after the bot pressed the popup's button; its
// replay stops at the same place, with the same summary and events.
TEST_F(Cli, ABotRunRecordedReplaysToTheSameEnd) {
    // The recording gives no --seconds and the replay could not take it, so both lengths follow
    // from the race and the file.
    const std::string replay = (dir / "bot.replay").string();
    Result rec = run({"simulate", "--level", "3", "--bot", "--seed", "9", "--record", replay,
                      "--events", (dir / "a.jsonl").string()});
    ASSERT_EQ(rec.code, 0) << rec.err;
    EXPECT_EQ(rec.out.find("\"outcome\":\"racing\""), std::string::npos) << rec.out;
    Result rep = run({"simulate", "--replay", replay, "--events", (dir / "b.jsonl").string()});
    EXPECT_EQ(rep.code, 0) << rep.err;
    // The program makes the comparison with the recorded summary itself. The event logs are
    // compared here as well, because they show the way to the end and not just the end.
    EXPECT_NE(rep.err.find("the replay ended as recorded"), std::string::npos) << rep.err;
    EXPECT_EQ(slurp(dir / "b.jsonl"), slurp(dir / "a.jsonl"));
}

TEST_F(Cli, SimulateReplaysARecordedRunOrSaysWhyItCannot) {
    // The presses at 400 and 450 pause and resume by button name, so the recording has to carry
    // named presses as well as swipes.
    std::string input = write("input.txt",
                              "30 swipe right\n400 press PauseButton\n450 press resume_button\n"
                              "500 swipe up\n700 swipe left\n");
    const std::string replay = (dir / "run.replay").string();
    fs::create_directories(dir / "data");
    // A store the recording finds filled: a race past its boost tutorial page, which the
    // swipe up closes.
    std::string past_tutorial = write("tutorial.txt", "1890 swipe up\n");
    // This run fills the data folder, and the recording starts from it. A replay that began with
    // an empty store would meet the tutorial again and drift away from the recording.
    Result first = run({"simulate", "--level", "2", "--seconds", "60", "--input", past_tutorial,
                        "--data-dir", (dir / "data").string()});
    ASSERT_EQ(first.code, 0) << first.err;
    Result rec = run({"simulate", "--level", "2", "--seconds", "15", "--seed", "9", "--input",
                      input, "--data-dir", (dir / "data").string(), "--record", replay, "--events",
                      (dir / "a.jsonl").string()});
    ASSERT_EQ(rec.code, 0) << rec.err;
    // The replay has to be complete in itself: the start of the file names its format and the
    // game, and the line with "Score" shows that the store's values travel with it.
    const std::string text = slurp(replay);
    EXPECT_EQ(text.rfind("skarvello-replay 2\ngame ", 0), 0u) << text;
    EXPECT_NE(text.find("\nint \"Score\" "), std::string::npos) << text;
    // No data folder, level or seed is passed, since all of them come from the file.
    Result rep = run({"simulate", "--replay", replay, "--events", (dir / "b.jsonl").string()});
    EXPECT_EQ(rep.code, 0) << rep.err;
    // 15 seconds at 60 steps a second are 900 steps, pauses included.
    EXPECT_NE(rep.err.find("run.replay: the replay ended as recorded (900 steps)"),
              std::string::npos)
        << rep.err;
    // The same summary but for the store, which is the recording's values in memory.
    auto without_store = [](const std::string& json) {
        // The store's status is the tail of the summary, so cutting there keeps everything before
        // it.
        return json.substr(0, json.find(",\"store_status\""));
    };
    EXPECT_EQ(without_store(without_wall_seconds(rep.out)),
              without_store(without_wall_seconds(rec.out)));
    EXPECT_NE(rep.out.find("\"store_status\":\"memory\""), std::string::npos) << rep.out;
    EXPECT_EQ(slurp(dir / "b.jsonl"), slurp(dir / "a.jsonl"));

    // A run that does not end as recorded says where it differs.
    std::string edited = text;
    // Forges the expected result inside the file. The text "overtakes": is 12 characters long, so
    // the 7 lands in front of the number, and a recorded 3 would read 73.
    size_t at = edited.find("\"overtakes\":");
    ASSERT_NE(at, std::string::npos);
    edited.insert(at + 12, "7");
    // The checksum covers all the text before its own line. It is computed again after the edit,
    // or the file would be refused as damaged and the comparison of results never reached. The 16
    // hex digits and the closing null fit the 24 bytes.
    size_t c = edited.rfind("checksum ");
    char hex[24];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(ReplayFile::hash(edited.substr(0, c))));
    edited = edited.substr(0, c) + "checksum " + hex + "\n";
    Result off = run({"simulate", "--replay", write("edited.replay", edited)});
    EXPECT_EQ(off.code, 1) << off.err;
    EXPECT_NE(off.err.find("edited.replay: the replay did not end as recorded: the run ended "
                           "with \"overtakes\":"),
              std::string::npos)
        << off.err;

    // Damaged or foreign files are refused with the file, the line and the problem.
    struct Bad {
        std::string text;
        std::string message;
    };
    // None of these texts gets a new checksum, and still each message names its own problem and
    // most of them the line. The version, content and scene checks must therefore report before a
    // checksum mismatch could hide them.
    const Bad bad[] = {
        {text.substr(0, text.size() / 2), "bad.replay:"},
        {"skarvello-replay 9\n", "bad.replay:1: replay format version 9"},
        {replaced_line(text, "game 1.1.0", "game 2.0.0"),
         "bad.replay:2: recorded by game version '2.0.0'"},
        {text.substr(0, text.find("content ")) + "content 0000000000000000" +
             text.substr(text.find('\n', text.find("content "))),
         "bad.replay:3: recorded with other game content"},
        {replaced_line(replaced_line(text, "level 2", "level 0"), "scene \"Level_2\"",
                       "scene \"Nowhere\""),
         "bad.replay:5: scene: expected one of bef_menu, menu, garage, Level_1, Level_2, "
         "Level_3, Level_4, Level_5, Level_6, not 'Nowhere'"},
    };
    // Refusal means code 1 and an empty standard output: no part of a run may be reported for a
    // file that was not accepted.
    for (const Bad& b : bad) {
        Result r = run({"simulate", "--replay", write("bad.replay", b.text)});
        EXPECT_EQ(r.code, 1) << b.message;
        EXPECT_NE(r.err.find(b.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    Result missing = run({"simulate", "--replay", (dir / "none.replay").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("none.replay"), std::string::npos) << missing.err;
}

// Checks the sound by its size and header fields, then makes sure that writing it does not change
// the race.
TEST_F(Cli, SimulateWritesTheRaceSoundAsA48kHzStereoWav) {
    fs::path wav = dir / "race.wav";
    // 8 s: the level's intro (5.5 s), then the race's engine and its welcome.
    Result r = run({"simulate", "--level", "1", "--seconds", "8", "--audio-out", wav.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"sounds_played\":{\"engine\":1,\"action\":0,\"game_play\":1,"),
              std::string::npos)
        << r.out;
    std::string bytes = slurp(wav);
    // Each of the 480 frames holds 800 samples, which is 48000 / 60, and each sample takes 4
    // bytes: two channels of two bytes. The 44 bytes are the header. An exact size shows that no
    // frame's sound was dropped or written twice.
    ASSERT_EQ(bytes.size(), 44u + 480u * 800u * 4u);  // 8 s of 16-bit stereo at 48 kHz
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // Reads a little-endian number from the highest byte down: 80 BB 00 00 gives 0xBB80, or 48000.
    // The cast to uint8_t is needed because char may be signed, and a byte such as 0xBB would then
    // spread ones over the upper bits.
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(bytes[at + size_t(i)]);
        return v;
    };
    // In a header of this layout the sample rate stands at byte 24 and the length of the sample
    // data at byte 40.
    EXPECT_EQ(u32(24), 48000u);
    EXPECT_EQ(u32(40), 480u * 800u * 4u);
    // Without the file the clips are only timed: the run is the same.
    Result quiet = run({"simulate", "--level", "1", "--seconds", "8"});
    ASSERT_EQ(quiet.code, 0) << quiet.err;
    // Removes a timing only up to the comma or brace that follows it, unlike
    // without_wall_seconds(), which takes the comma too. The closing brace survives even when the
    // timing is the last member.
    auto without_wall = [](std::string s) {
        for (const char* name : {"\"wall_seconds\":", "\"process_seconds\":"}) {
            size_t at = s.find(name);
            if (at != std::string::npos) s.erase(at, s.find_first_of(",}", at) - at);
        }
        return s;
    };
    EXPECT_EQ(without_wall(quiet.out), without_wall(r.out));
    // The folder no_dir is never made, so the file can't be opened, which is a failure of the run
    // (code 1) and not of the arguments.
    Result bad = run({"simulate", "--level", "1", "--seconds", "1", "--audio-out",
                      (dir / "no_dir" / "x.wav").string()});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("x.wav: cannot write the audio"), std::string::npos) << bad.err;
}

// Every file simulate writes whole: on a full disk the run fails saying so and the file of
// the run before stays byte for byte, with no temporary left; with room it is replaced.
TEST_F(Cli, AFullDiskLeavesTheOutputsOfTheRunBefore) {
    // One output option, the file it writes and the words expected when that writing fails.
    struct Case {
        const char* option;
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"--record", "run.replay", ": cannot write the replay: File too large"},
        {"--trace", "trace.csv", ": the trace could not be written in full: "},
        {"--events", "events.jsonl", ": the events could not be written in full: "},
        {"--audio-out", "race.wav", ": the audio could not be written in full: "},
    };
    for (const Case& c : cases) {
        const fs::path path = dir / c.file;
        // The old content is short and known, so a single changed or missing byte shows, and the
        // new file can be told apart by being longer.
        const std::string old = std::string("the ") + c.file + " of the run before\n";
        std::ofstream(path, std::ios::binary) << old;
        const std::vector<std::string> args = {"simulate", "--level", "1",      "--seconds",
                                               "1",        "--bot",   c.option, path.string()};
        std::string said;
        // A limit of zero bytes stands in for the full disk; the system then reports "File too
        // large". The game is started with execv() rather than run(), because the limit belongs to
        // the process and stays in force when the program inside it is replaced, while the
        // redirections of run() would add files to the folder.
        int code = test::with_write_limit(
            0,
            [&](std::FILE*) {
                // execv() wants the program's own name first and a null pointer at the end. The
                // pointers lead into `args`, which outlives the call, and the casts are needed
                // only because the interface takes non-const pointers.
                std::vector<char*> argv = {const_cast<char*>(SKV_GAME_EXE)};
                for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
                argv.push_back(nullptr);
                ::execv(SKV_GAME_EXE, argv.data());
                // Reached only if the game could not be started. 127 differs from the expected 1,
                // so that case can't pass for a reported write failure.
                return 127;
            },
            said);
        EXPECT_EQ(code, 1) << c.option << ": " << said;
        EXPECT_NE(said.find(path.string() + c.says), std::string::npos) << said;
        EXPECT_NE(said.find("; the file there is left as it was"), std::string::npos) << said;
        EXPECT_EQ(slurp(path), old) << c.option;
        // Only the old file may be there. A second name would be a temporary that the failed run
        // left behind.
        size_t names = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++names;
        EXPECT_EQ(names, 1u) << c.option;
        // The same arguments without the limit must succeed, which shows that the failure above
        // came from the limit and not from the arguments.
        Result ok = run(args);
        EXPECT_EQ(ok.code, 0) << c.option << ": " << ok.err;
        EXPECT_NE(slurp(path), old) << c.option;
        EXPECT_GT(fs::file_size(path), old.size()) << c.option;
        names = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++names;
        EXPECT_EQ(names, 3u) << c.option;  // with the captured stdout and stderr
        // Empties the folder, because the next case counts its files and expects to find just one.
        fs::remove(path);
        fs::remove(dir / "stdout");
        fs::remove(dir / "stderr");
    }
}

// Opening a FIFO for reading normally blocks until someone opens the other end, and here nobody
// does. Both a file that is read and one that is written are replaced by FIFOs.
TEST_F(Cli, FifosInTheDataDirectoryHoldNothingUp) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    for (const char* name : {"ads.toml", "analytics.jsonl"})
        ASSERT_EQ(::mkfifo((data / name).c_str(), 0600), 0) << name;
    // A run that waited on a FIFO would be stopped by the timeout (exit code 124).
    Result r =
        run({"simulate", "--level", "1", "--seconds", "60", "--bot", "--data-dir", data.string()},
            "timeout 60");
    EXPECT_EQ(r.code, 0) << r.err;
    // The skipped settings file is named in a message, and the run still ends with code 0, so a
    // strange file in the folder costs the settings but not the race.
    EXPECT_NE(
        r.err.find((data / "ads.toml").string() + ": expected a regular file; it is not read"),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("\"outcome\":"), std::string::npos) << r.out;
}

// The first line is valid, so the error has to carry the number 2. The whole file is checked
// before the race starts, which is why standard output stays empty.
TEST_F(Cli, SimulateRefusesABadInputFileByLine) {
    std::string input = write("input.txt", "10 swipe left\n20 swipe nowhere\n");
    Result r = run({"simulate", "--level", "1", "--seconds", "1", "--input", input});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(input +
                         ":2: expected a swipe direction left, right, up or down, found 'nowhere'"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(r.out.empty());
    Result missing =
        run({"simulate", "--level", "1", "--seconds", "1", "--input", (dir / "none.txt").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("none.txt: no such file"), std::string::npos);
}

// The counterpart of the runs without --data-dir, which keep their store in memory: here a
// database file must exist in the folder afterwards, and the folder itself is made by the program.
TEST_F(Cli, SimulateWithADataDirKeepsASavedStoreThere) {
    fs::path data = dir / "data";
    Result r = run({"simulate", "--level", "2", "--seconds", "2", "--data-dir", data.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(data / "skarvello.db"));
    EXPECT_NE(r.out.find("\"level\":2"), std::string::npos);
}

// A file written may not be a file read under another name; the input stays intact.
TEST_F(Cli, AnOutputThatIsAnInputUnderAnotherNameIsRefused) {
    // Kept for comparison after each case, since a refusal that came after the output had been
    // opened would already have emptied the file.
    const std::string text = "10 swipe left\n";
    std::string input = write("in.txt", text);
    fs::create_directories(dir / "d");
    // A hard link has a path of its own that no tidying of path text can lead back to the input,
    // so only a comparison of the files themselves finds it. The symbolic link covers the opposite
    // case, where the input is the alias and the output the real file.
    fs::create_hard_link(input, dir / "d" / "hard.txt");
    fs::create_symlink(input, dir / "link.txt");
    std::string level = write("mine.toml", slurp(level_file(2)));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    std::string d = dir.string();
    // The same file is reached through "/./", through "..", by hard link and by symbolic link. The
    // message quotes the paths as they were typed, so the user can recognise them.
    const std::vector<Case> cases = {
        {{"--input", input, "--trace", d + "/./in.txt"},
         "--trace '" + d + "/./in.txt' and --input"},
        {{"--input", input, "--trace", d + "/d/../in.txt"}, "are the same file"},
        {{"--input", input, "--trace", d + "/d/hard.txt"}, "are the same file"},
        {{"--input", input, "--audio-out", d + "/d/hard.txt"}, "--audio-out '"},
        {{"--input", d + "/link.txt", "--trace", input}, "are the same file"},
        {{"--level-file", level, "--trace", d + "/./mine.toml"},
         "and --level-file '" + level + "' are the same file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"simulate", "--seconds", "1"};
        bool has_level = false;
        // A case that brings its own level file must not get --level too: the two together are
        // refused with code 2 as well, and the test would then pass for the wrong reason or miss
        // the message.
        for (const std::string& a : c.args) has_level = has_level || a == "--level-file";
        if (!has_level) args.insert(args.end(), {"--level", "1"});
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r = run(args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(slurp(input), text);
        EXPECT_EQ(slurp(level), slurp(level_file(2)));
    }
    // Playing: a screenshot written over the level file played.
    Result shot = run({"--level-file", level, "--screenshot", d + "/./mine.toml"});
    EXPECT_EQ(shot.code, 2);
    EXPECT_NE(shot.err.find("--screenshot"), std::string::npos) << shot.err;
    EXPECT_EQ(slurp(level), slurp(level_file(2)));
    // Two different files are fine.
    Result ok = run({"simulate", "--level", "1", "--seconds", "1", "--input", input, "--trace",
                     d + "/trace.csv"});
    EXPECT_EQ(ok.code, 0) << ok.err;
}

// Output that cannot be written is a failure, said on standard error.
TEST_F(Cli, AFullStandardOutputFailsWithAMessage) {
    // /dev/full accepts being opened but fails each write for lack of space, so the error may show
    // only when buffered output is flushed. A program that ignored that would exit with 0 and lose
    // its result; systems without the device skip the test.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::vector<std::vector<std::string>> commands = {
        {"--help"},
        {"validate", level_file(1)},
        {"simulate", "--level", "1", "--seconds", "1"},
    };
    for (const auto& args : commands) {
        Result r = run(args, "", "/dev/full");
        EXPECT_EQ(r.code, 1) << args[0];
        EXPECT_NE(r.err.find("skarvello: cannot write the output: No space left on device"),
                  std::string::npos)
            << args[0] << ": " << r.err;
    }
    // Without a display, play falls back to the headless demo, which prints its result as well and
    // so must fail the same way.
    Result demo = run({}, "env -u DISPLAY -u WAYLAND_DISPLAY", "/dev/full");
    EXPECT_EQ(demo.code, 1);
}

// A level tried without rebuilding: checked as validate checks it, run under its own number,
// in the place of the shipped level of that number.
TEST_F(Cli, SimulateRunsALevelFile) {
    std::string text = slurp(level_file(2));
    // There is no shipped level 7, so a scene called Level_7 can come only from the file.
    std::string seven = write("seven.toml", replaced_line(text, "number = 2", "number = 7"));
    Result r = run({"simulate", "--level-file", seven, "--seconds", "2"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"level\":7,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"scene\":\"Level_7\""), std::string::npos) << r.out;

    // The same track run from the shipped file and from a copy gives the same race.
    std::string copy = write("copy.toml", text);
    Result shipped = run({"simulate", "--level", "2", "--seconds", "3"});
    // The file still says number 2, so it takes the place of the shipped level and the two
    // summaries can be compared whole, the level's number included.
    Result copied = run({"simulate", "--level-file", copy, "--seconds", "3"});
    EXPECT_EQ(without_wall_seconds(shipped.out), without_wall_seconds(copied.out));
    // A faster start shows in the run: the file, not the shipped level 2, is played.
    std::string fast = write("fast.toml", replaced_line(text, "speed = 30", "speed = 90"));
    Result f = run({"simulate", "--level-file", fast, "--seconds", "3"});
    EXPECT_EQ(f.code, 0) << f.err;
    EXPECT_NE(without_wall_seconds(f.out), without_wall_seconds(shipped.out));

    std::string bad = write("bad.toml", replaced_line(text, "laps = 4", "laps = 0"));
    Result b = run({"simulate", "--level-file", bad, "--seconds", "1"});
    EXPECT_EQ(b.code, 1);
    EXPECT_NE(b.err.find(bad + ":10: field 'laps': expected an integer from 1 to 99"),
              std::string::npos)
        << b.err;
    EXPECT_TRUE(b.out.empty());
    // A file named after a number must hold it, as validate says.
    std::string named = write("level_5.toml", text);
    // The text still holds number 2 while the file's name asks for 5. The mistake is caught here
    // before it can run as the wrong level.
    Result n = run({"simulate", "--level-file", named, "--seconds", "1"});
    EXPECT_EQ(n.code, 1);
    EXPECT_NE(n.err.find("field 'number': expected 5"), std::string::npos) << n.err;

    // The option works for play as well; the demo stands in for the window and names the scene it
    // rode.
    Result demo = run({"--level-file", seven}, "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(demo.code, 0) << demo.err;
    EXPECT_NE(demo.out.find("Demo race of Level_7"), std::string::npos) << demo.out;
}

TEST_F(Cli, TheSummarySaysWhetherSavingWorked) {
    Result memory = run({"simulate", "--level", "1", "--seconds", "1"});
    // The brace in the expected text pins the status as the last member of the summary. Other
    // tests rely on that when they cut the text at this point.
    EXPECT_NE(memory.out.find("\"store_status\":\"memory\"}"), std::string::npos) << memory.out;
    Result saved =
        run({"simulate", "--level", "1", "--seconds", "1", "--data-dir", (dir / "data").string()});
    EXPECT_EQ(saved.code, 0) << saved.err;
    EXPECT_NE(saved.out.find("\"store_status\":\"ok\"}"), std::string::npos) << saved.out;
}

TEST_F(Cli, WithoutADisplayPlayRunsTheHeadlessDemo) {
    // Both variables are removed for the child, since either X11 or Wayland would be enough to
    // open a window on a developer's machine.
    Result r = run({}, "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("no display found; running the headless demo race instead"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("Demo race of Level_1"), std::string::npos) << r.out;
    // The bot rides the demo to the race's end.
    EXPECT_EQ(r.out.find("\"outcome\":\"racing\""), std::string::npos) << r.out;
    // A screenshot needs a real window, so here the missing display is an error and the demo does
    // not step in: the user asked for a file that could not be made.
    Result shot =
        run({"--screenshot", (dir / "a.png").string()}, "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(shot.code, 1);
    EXPECT_NE(shot.err.find("cannot take a screenshot"), std::string::npos) << shot.err;
}

// Balance sweeps.
INSTANTIATE_TEST_SUITE_P(
    Balance, CliBadArguments,
    ::testing::Values(BadArgs{{"balance"}, "balance needs --out DIR"},
                      BadArgs{{"balance", "--bikes", "0-2", "--out", "d"},
                              "balance --bikes: expected bike numbers from 1 to 5"},
                      BadArgs{{"balance", "--skills", "high", "--out", "d"},
                              "balance --skills: expected skills from 0 to 1"},
                      BadArgs{{"balance", "--levels", "7-8", "--out", "d"},
                              "there is no level 7; the levels are 1"},
                      BadArgs{{"balance", "merge", "--out", "d"},
                              "needs the folders of the shards"}));

// The smallest sweep that still has something to sum up: one level, bike and skill with two races
// on two workers.
TEST_F(Cli, BalanceWritesItsFilesAndTable) {
    EXPECT_NE(run({"--help"}).out.find("skarvello balance merge DIR... --out DIR"),
              std::string::npos);
    EXPECT_EQ(run({"balance", "--help"}).code, 0);
    const std::string out = (dir / "sweep").string();
    Result r = run({"balance", "--levels", "1", "--bikes", "2", "--skills", "1", "--races", "2",
                    "--jobs", "2", "--out", out});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("level bike skill", 0), 0u) << r.out;
    // The table has a heading and one row, because both races share the same level, bike and
    // skill. The results file below has two lines, one for each race.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
    EXPECT_TRUE(r.err.empty()) << "no progress bar off a terminal: " << r.err;
    std::string results = slurp(fs::path(out) / "results.jsonl");
    EXPECT_EQ(std::count(results.begin(), results.end(), '\n'), 2) << results;
    EXPECT_NE(slurp(fs::path(out) / "report.html").find("<svg"), std::string::npos);
    // Only the start of the heading is pinned, so columns may be added at the end without breaking
    // this test.
    EXPECT_EQ(slurp(fs::path(out) / "summary.csv").rfind("level,bike,skill,races,", 0), 0u);
    // An output folder that cannot be made.
    write("file", "x");
    // A regular file stands where the parent folder would have to be, so the folder can't be made
    // whatever the rights of the user, even for root.
    Result bad =
        run({"balance", "--levels", "1", "--races", "1", "--out", (dir / "file" / "sub").string()});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("cannot make the output folder"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace skv
