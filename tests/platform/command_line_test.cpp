// The game program's command line, run as a child process: exit codes and what it prints.

#include <gtest/gtest.h>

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

namespace skv {
namespace {

namespace fs = std::filesystem;

// The code stays -1 when the run did not end in a normal exit. Exit codes lie between 0 and 255,
// so -1 can't match an expected one.
struct Result {
    int code = -1;
    std::string out, err;
};

// Reads the whole file byte for byte. A file that can't be opened gives an empty string, the same
// as an empty file.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test a directory of its own for the files it writes and the output it captures.
class Cli : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart, and the test name
        // separates tests within one process.
        dir = fs::temp_directory_path() /
              ("skv_cli_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A parameterised test's name ends in "/0", "/1" and so on, which adds a level to the
        // path, so this has to create parents too.
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game with arguments (each quoted for the shell); `env` goes before the program.
    Result run(const std::vector<std::string>& args, const std::string& env = "") {
        // `env` stays unquoted so that the shell splits it into words: "env -u DISPLAY" becomes a
        // command that starts the game.
        std::string cmd = env + " '" + std::string(SKV_GAME_EXE) + "'";
        for (const std::string& a : args) {
            std::string q;
            // Nothing can be escaped inside single quotes, so a quote in the argument closes the
            // string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
            for (char c : a) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
            cmd += " '" + q + "'";
        }
        fs::path out = dir / "stdout", err = dir / "stderr";
        // Input comes from /dev/null so the child can't wait on a terminal. A second run in the
        // same test overwrites both output files, so their text is copied into the Result before
        // returning.
        cmd += " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
        int status = std::system(cmd.c_str());
        Result r;
        // std::system returns a wait status, not the exit code itself, so the code has to be
        // unpacked with the wait macros.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }

    std::string write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        // The temporary stream closes at the end of this statement, so the text is on file before
        // a child process reads it.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    fs::path dir;
};

// The summary without its "wall_seconds" member, the one that differs from run to run.
std::string without_wall_seconds(std::string json) {
    size_t at = json.find("\"wall_seconds\":");
    if (at == std::string::npos) return json;
    size_t end = json.find(',', at);
    // Removes the member with its trailing comma: {"a":1,"wall_seconds":0.5,"b":2} becomes
    // {"a":1,"b":2}. As the last member it has no comma after it, and everything to the end goes,
    // closing brace included. That is enough for comparing two summaries cut the same way.
    return json.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

std::string level_file(int n) {
    return std::string(SKV_CONTENT_DIR) + "/levels/level_" + std::to_string(n) + ".toml";
}

TEST_F(Cli, HelpDescribesEveryCommandAndOption) {
    Result r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* s :
         {"Usage:", "validate FILE", "simulate", "--level N", "--data-dir DIR", "--fullscreen",
          "--no-vsync", "--screenshot FILE", "--frames N", "--seconds S", "--seed K",
          "--input FILE", "--trace FILE", "touch_down X Y", "swipe left|right|up|down",
          "wall_seconds", "Exit codes"})
        EXPECT_NE(r.out.find(s), std::string::npos) << s;
    // Help wins over the check for required options: simulate without --level would otherwise exit
    // with 2.
    EXPECT_EQ(run({"simulate", "--help"}).code, 0);
}

// One row of the table: the arguments, and a part of the error text they must produce.
struct BadArgs {
    std::vector<std::string> args;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadArgs.
// A failing row then shows its arguments.
void PrintTo(const BadArgs& b, std::ostream* os) {
    for (const std::string& a : b.args) *os << a << ' ';
}

class CliBadArguments : public Cli, public ::testing::WithParamInterface<BadArgs> {};

// Code 2 is for mistakes in the arguments, while a bad or missing file gives 1. The complaint goes
// to stderr with a pointer to the help, and stdout stays empty.
TEST_P(CliBadArguments, ExitWithCodeTwoAndSayWhy) {
    Result r = run(GetParam().args);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("skarvello --help"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

// Level 0 fails the range check from 1 to 9, while 8 passes it and is refused because no such
// level exists. The twenty-digit seed is above the largest unsigned 64-bit number, about 1.8e19,
// so it must be refused and not wrapped. "nan" has its own row because common float parsers accept
// it as a number.
INSTANTIATE_TEST_SUITE_P(
    Table, CliBadArguments,
    ::testing::Values(
        BadArgs{{"--bogus"}, "unknown option '--bogus'"},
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
        BadArgs{{"validate"}, "validate needs a FILE"},
        BadArgs{{"validate", "a.toml", "b.toml"}, "validate takes one FILE; unexpected 'b.toml'"},
        BadArgs{{"validate", "--level", "1", "a.toml"},
                "option --level does not apply to validate"},
        BadArgs{{"simulate", "--seconds", "5"}, "simulate needs --level N"},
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
        BadArgs{{"simulate", "--level", "8", "--seconds", "5"}, "there is no level 8"}));

TEST_F(Cli, ValidateGoodAndBadFiles) {
    Result good = run({"validate", level_file(1)});
    EXPECT_EQ(good.code, 0) << good.err;
    EXPECT_EQ(good.out, "ok: " + level_file(1) + "\n");

    // laps sits on the third line and is one above the limit of 99, so the message must carry
    // ":3:" and the allowed range.
    std::string bad = write("bad.toml", "name = \"Bad\"\nnumber = 1\nlaps = 100\n");
    Result r = run({"validate", bad});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, bad + ":3: field 'laps': expected an integer from 1 to 99\n");
    EXPECT_TRUE(r.out.empty());

    Result missing = run({"validate", (dir / "nothing.toml").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("nothing.toml: no such file"), std::string::npos) << missing.err;
}

TEST_F(Cli, SimulateIsDeterministicApartFromWallTime) {
    std::string input = write("input.txt",
                              "# lane changes\n30 swipe right\n90 touch_down 640 360\n"
                              "92 touch_move 400 360\n94 touch_up\n200 back\n");
    // Both runs use the same seed, input and length. Only the trace's file name differs, so any
    // other difference comes from the simulation itself.
    auto once = [&](const std::string& trace) {
        Result r = run({"simulate", "--level", "1", "--seconds", "12", "--seed", "5", "--input",
                        input, "--trace", (dir / trace).string()});
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out;
    };
    std::string a = once("a.csv"), b = once("b.csv");
    // Checked first because without_wall_seconds returns text lacking the key unchanged.
    EXPECT_NE(a.find("\"wall_seconds\":"), std::string::npos) << a;
    EXPECT_EQ(without_wall_seconds(a), without_wall_seconds(b));
    // 12 game seconds give 720 frames, which is 60 a second.
    for (const char* key :
         {"\"level\":1", "\"seed\":5", "\"frames\":720", "\"game_seconds\":12.0000",
          "\"real_seconds\":12.0000", "\"current_point\":", "\"player_state\":\"alive\""})
        EXPECT_NE(a.find(key), std::string::npos) << key << " in " << a;
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 1);  // one JSON object on one line
    std::string ta = slurp(dir / "a.csv");
    EXPECT_EQ(ta, slurp(dir / "b.csv"));
    // One line more than the 720 frames. The count also rules out two missing traces, which would
    // compare equal as empty strings.
    EXPECT_EQ(std::count(ta.begin(), ta.end(), '\n'), 721);
}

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

TEST_F(Cli, SimulateWithADataDirKeepsASavedStoreThere) {
    // The test doesn't create this folder, so the program has to make it along with the database.
    fs::path data = dir / "data";
    Result r = run({"simulate", "--level", "2", "--seconds", "2", "--data-dir", data.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(data / "skarvello.db"));
    EXPECT_NE(r.out.find("\"level\":2"), std::string::npos);
}

TEST_F(Cli, WithoutADisplayPlayRunsTheHeadlessDemo) {
    // Both variables are removed for the child only, so the test behaves the same on a machine
    // with a desktop.
    Result r = run({}, "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("no display found; running the headless demo race instead"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("Demo race of Level_1"), std::string::npos) << r.out;
    // 3600 frames are a minute of play at the 60 frames a second seen above.
    EXPECT_NE(r.out.find("\"frames\":3600"), std::string::npos) << r.out;
    // The demo race can't stand in for a picture, so asking for a screenshot without a display is
    // an error and not a fallback.
    Result shot =
        run({"--screenshot", (dir / "a.png").string()}, "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(shot.code, 1);
    EXPECT_NE(shot.err.find("cannot take a screenshot"), std::string::npos) << shot.err;
}

}  // namespace
}  // namespace skv
