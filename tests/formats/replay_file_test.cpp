// Replay files: written and read back unchanged; damaged ones and those of another version
// refused with the place and the problem, never a crash.

#include "formats/replay_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace skv {
namespace {

namespace fs = std::filesystem;

// Checks that ReplayFile::write and ReplayFile::parse undo each other and that parse turns down
// whatever write would not have produced. sample() supplies the Replay that the tests turn into
// text, filled with extreme numbers and awkward strings. parse() fixes the file name, so messages
// start with 'run.replay:' and a line number, while changed() makes one edit and can renew the
// checksum, so the edited line is what gets refused. Many cases rely on the exact text and line
// order sample() leads to, so a change there shifts the line numbers they expect.
Replay sample() {
    Replay r;
    r.content = "00112233445566ff";
    r.level = 2;
    r.scene = "Level_2";
    // The largest unsigned 64-bit value; the damaged-file test adds one to it and expects a
    // refusal.
    r.seed = 18446744073709551615ull;
    r.intro = false;
    r.now = {2027, 2, 28, 23, 59, 7};
    r.screen = {720, 1280};
    // The keys stand in increasing order, which the reader demands. The lowest int is written as a
    // subtraction because 2147483648 does not fit an int. The odd key and its text bring a quote,
    // a newline, a backslash, a control byte and a two-byte UTF-8 character through the escaping.
    r.store = {{"Score", 860},
               {"min", int32_t(-2147483647 - 1)},
               {"odd \"key\"\n", std::string("a\\b\x01\xc3\xa9")},
               {"wheel", std::string("")}};
    // Runs of equal steps, as a length in seconds and a count: 3 + 1 + 7 = 11 steps. Neither 1.0 /
    // 60 nor 0.1 is exact in binary, so the text must carry enough digits to give back the same
    // double; 0.1 is written as 0.10000000000000001.
    r.steps = {{1.0 / 60, 3}, {0.1, 1}, {1.0 / 60, 7}};
    using K = ReplayInput::Kind;
    // Frames count from 1, and 11 is also the last step, the highest frame the reader takes here.
    // Inputs of one frame share a line in their order, so these nine give four lines, for frames
    // 1, 2, 5 and 11.
    r.inputs = {
        {1, K::screen, {1920, 1080}, -1, ""},
        {1, K::down, {0.1f, -3.25f}, -1, ""},
        {2, K::move, {1e-7f, 99999.5f}, -1, ""},
        {2, K::up, {}, -1, ""},
        {2, K::press, {}, 12, "Canvas handler \"x\""},
        {5, K::back, {}, -1, ""},
        {5, K::confirm, {}, -1, ""},
        {11, K::lane, {}, -1, "left"},
        {11, K::lane, {}, -1, "right"},
    };
    // Compared as text after reading, so even the trailing zeros of 1.000 have to survive.
    r.summary = R"({"level":2,"scene":"Level_2","position":[1.000,2.000,3.000]})";
    return r;
}

// With the default content the file's fingerprint is not compared with anything; a caller that
// passes one gets a refusal unless it equals the file's.
bool parse(const std::string& text, Replay& out, std::string& error,
           std::string_view content = "") {
    return ReplayFile::parse(text, "run.replay", content, out, error);
}

// The text with `from` (its first occurrence) replaced by `to`, and the checksum made right
// again when asked, so that only the change itself is wrong.
std::string changed(const std::string& text, const std::string& from, const std::string& to,
                    bool fix_checksum = true) {
    std::string t = text;
    size_t at = t.find(from);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
    // string. The next line then leaves early, since replace at npos would throw.
    EXPECT_NE(at, std::string::npos) << from;
    if (at == std::string::npos) return t;
    t.replace(at, from.size(), to);
    if (!fix_checksum) return t;
    // The last match is the checksum line itself, even if a name or the summary holds the same
    // word. The hash covers everything before it, including the newline that ends the summary.
    size_t c = t.rfind("checksum ");
    // Sixteen digits and the terminating null need 17 bytes. The zero padding matters because the
    // checksum has a fixed width, and the cast fits %llx whatever integer type the hash has.
    char hex[24];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(ReplayFile::hash(t.substr(0, c))));
    return t.substr(0, c) + "checksum " + hex + "\n";
}

TEST(ReplayFile, ReadsBackWhatItWrites) {
    const Replay r = sample();
    const std::string text = ReplayFile::write(r);
    Replay back;
    std::string error;
    ASSERT_TRUE(parse(text, back, error)) << error << "\n" << text;
    // sample() leaves the game version unset; write puts in the current one.
    EXPECT_EQ(back.game, ReplayFile::kGameVersion);
    EXPECT_EQ(back.content, r.content);
    EXPECT_EQ(back.level, r.level);
    EXPECT_EQ(back.scene, r.scene);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.intro, r.intro);
    EXPECT_EQ(back.now.year, 2027);
    EXPECT_EQ(back.now.second, 7);
    EXPECT_EQ(back.screen, r.screen);
    EXPECT_EQ(back.store, r.store);
    EXPECT_EQ(back.steps, r.steps);  // step lengths to the last bit
    EXPECT_EQ(back.inputs, r.inputs);
    EXPECT_EQ(back.summary, r.summary);
    // Writing again must give the same bytes, which also covers the written fields not compared
    // above, such as the month and the minute.
    EXPECT_EQ(ReplayFile::write(back), text);
    // One line per frame with input; steps by runs.
    EXPECT_NE(text.find("\nf 2 m 1.00000001e-07 99999.5 u p 12 \"Canvas handler \\\"x\\\"\"\n"),
              std::string::npos)
        << text;
    // The runs add up to 3 + 1 + 7. Step 3 is the last of the first run, step 4 is the single long
    // one, steps 5 to 11 are the third run, and a step past the end has length 0.
    EXPECT_EQ(back.frames(), 11);
    EXPECT_EQ(back.step_seconds(3), 1.0 / 60);
    EXPECT_EQ(back.step_seconds(4), 0.1);
    EXPECT_EQ(back.step_seconds(11), 1.0 / 60);
    EXPECT_EQ(back.step_seconds(12), 0);
}

TEST(ReplayFile, RefusesAnotherVersionOrOtherContent) {
    const std::string text = ReplayFile::write(sample());
    Replay out;
    std::string error;
    // The checksum is renewed here, so the refusal comes from the version line. A wrong version is
    // reported by its number and not as damage.
    EXPECT_FALSE(parse(changed(text, "skarvello-replay 2", "skarvello-replay 3"), out, error));
    EXPECT_EQ(error, "run.replay:1: replay format version 3; this game reads version 2");
    EXPECT_FALSE(parse(changed(text, "game 1.1.0", "game 1.0.1"), out, error));
    EXPECT_EQ(error,
              "run.replay:2: recorded by game version '1.0.1'; this is version 1.1.0, which "
              "does not repeat its runs");
    EXPECT_FALSE(parse(text, out, error, "ffffffffffffffff"));
    EXPECT_EQ(error,
              "run.replay:3: recorded with other game content (fingerprint 00112233445566ff, "
              "this game's is ffffffffffffffff); the levels or other content files differ");
    EXPECT_TRUE(parse(text, out, error, "00112233445566ff")) << error;
    // Nothing of a refused file is kept.
    EXPECT_FALSE(parse("skarvello-replay 2\n", out, error));
    // The successful parse just before filled this same object, so empty fields show that a
    // failing parse clears what it was given.
    EXPECT_TRUE(out.inputs.empty());
    EXPECT_TRUE(out.scene.empty());
}

TEST(ReplayFile, RefusesDamagedFilesNamingTheLineAndTheProblem) {
    const std::string text = ReplayFile::write(sample());
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "run.replay:1: the file ends here; expected the line 'skarvello-replay 2'"},
        {"PK\x03\x04 zip\n", "run.replay:1: expected 'skarvello-replay', found 'PK\\x03\\x04'"},
        {changed(text, "skarvello-replay 2", "skarvello-replay one"),
         "run.replay:1: expected a replay format version from 1 to 1000000, found 'one'"},
        {text.substr(0, text.find("seed")) + "seed 12",
         "run.replay:6: the line does not end; expected 'seed K' (is the file cut short?)"},
        {text.substr(0, text.find("steps")),
         "run.replay:16: the file ends here; expected 'steps N' (is it cut short?)"},
        {changed(text, "content 00112233445566ff", "content 0011"),
         "run.replay:3: expected 16 hexadecimal digits as the content's fingerprint, found "
         "'0011'"},
        {changed(text, "level 2", "level -2"),
         "run.replay:4: expected a level number from 0 to 999, found '-2'"},
        {changed(text, "scene \"Level_2\"", "scene Level_2"),
         "run.replay:5: expected the scene's name in double quotes"},
        {changed(text, "seed 18446744073709551615", "seed 18446744073709551616"),
         "run.replay:6: expected a seed from 0 to 18446744073709551615, found "
         "'18446744073709551616'"},
        {changed(text, "intro 0", "intro 0 1"), "run.replay:7: unexpected '1' at the end"},
        {changed(text, "now 2027-02-28T23:59:07", "now 2027-02-29T23:59:07"),
         "run.replay:9: expected a date YYYY-MM-DDTHH:MM:SS, found '2027-02-29T23:59:07'"},
        {changed(text, "screen 720 1280", "screen nan 1280"),
         "run.replay:10: expected a screen width from 1 to 100000, found 'nan'"},
        {changed(text, "store 4", "store 5"),
         "run.replay:16: expected a saved value, 'int' or 'str', found 'steps'"},
        {changed(text, "int \"Score\" 860", "int \"Score\" 2147483648"),
         "run.replay:12: expected a saved integer from -2147483648 to 2147483647, found "
         "'2147483648'"},
        {changed(text, "int \"min\"", "int \"Score\""),
         "run.replay:13: the saved key 'Score' is out of order or given twice"},
        {changed(text, "a\\\\b", "a\\qb"), "run.replay:14: a bad escape in the saved text"},
        {changed(text, "str \"wheel\" \"\"", "str \"wheel\" \""),
         "run.replay:15: the saved text has no closing double quote"},
        {changed(text, "step 0.10000000000000001 1", "step 0 1"),
         "run.replay:18: expected a step length of more than 0 seconds"},
        {changed(text, "step 0.10000000000000001 1", "step 0.1 0"),
         "run.replay:18: expected a number of steps from 1 to 100000000, found '0'"},
        {changed(text, "f 5 b c", "f 2 b c"),
         "run.replay:23: frame 2 comes after frame 2; expected frames in increasing order"},
        {changed(text, "f 11 l", "f 12 l"), "run.replay:24: frame 12 is past the last step, 11"},
        {changed(text, "f 11 l left", "f 11 l up"),
         "run.replay:24: expected a lane button, left or right, found 'up'"},
        {changed(text, "f 5 b c", "f 5 b x"),
         "run.replay:23: expected an input d X Y, m X Y, u, b, c, s W H, p INDEX \"NAME\" or "
         "l left|right, found 'x'"},
        {changed(text, "f 5 b c", "f 5"), "run.replay:23: expected the inputs of frame 5"},
        {changed(text, "d 0.100000001 -3.25", "d 0.1 -300000"),
         "run.replay:21: expected a position's Y from -100000 to 100000, found '-300000'"},
        {changed(text, "summary {", "summary ["),
         "run.replay:25: expected the run's summary, one JSON object, after 'summary'"},
        // A change that reads well is caught by the checksum.
        {changed(text, "int \"Score\" 860", "int \"Score\" 960", false), "run.replay:26: checksum"},
        {text + "more\n", "run.replay:27: unexpected text after the checksum"},
    };
    for (const Case& c : cases) {
        Replay out;
        std::string error;
        EXPECT_FALSE(parse(c.text, out, error)) << c.error;
        // Only the start is compared, so a case may give just the stable part of a message, as the
        // checksum one does.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    }
}

TEST(ReplayFile, EveryCutAndEveryChangedByteIsRefused) {
    const std::string text = ReplayFile::write(sample());
    // The last cut drops only the final newline, and even that file must be refused.
    for (size_t n = 0; n < text.size(); ++n) {
        Replay out;
        std::string error;
        ASSERT_FALSE(parse(text.substr(0, n), out, error)) << "cut at " << n;
        // rfind with position 0 can match only at the start, so this tests for a prefix without
        // searching the rest.
        ASSERT_EQ(error.rfind("run.replay:", 0), 0u) << error;
    }
    for (size_t i = 0; i < text.size(); ++i)
        for (unsigned char flip : {0x01, 0x20, 0x80}) {
            std::string t = text;
            // Going through unsigned char keeps a byte above 127 from being sign-extended before
            // the flip. Flipping 0x20 swaps the case of a letter, so a letter digit of the
            // checksum in upper case must be refused too.
            t[i] = char(static_cast<unsigned char>(t[i]) ^ flip);
            Replay out;
            std::string error;
            ASSERT_FALSE(parse(t, out, error)) << "byte " << i << " ^ " << int(flip);
            ASSERT_EQ(error.rfind("run.replay:", 0), 0u) << error;
        }
}

TEST(ReplayFile, RandomEditsBehindAGoodChecksumAreReadOrRefusedNeverACrash) {
    // The checksum made right after each edit, so that the reading itself meets the damage.
    const std::string text = ReplayFile::write(sample());
    const size_t body = text.rfind("checksum ");
    // The standard fixes the sequence of mt19937 for a seed, so a failure comes back on the next
    // run.
    std::mt19937 rng(14);
    // Mostly characters the format itself uses, such as digits, quotes, escapes and input letters,
    // so that many edits stay close to valid text; the last two are a control byte and one that is
    // never valid UTF-8.
    const std::string alphabet = "0123456789 -+.e\"\\xnfdmubcsplLr{}\n\x01\xff";
    int read = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string t = text.substr(0, body);
        for (int edits = 1 + int(rng() % 4); edits > 0; --edits) {
            size_t at = rng() % t.size();
            char c = alphabet[rng() % alphabet.size()];
            switch (rng() % 3) {
                case 0:
                    t[at] = c;
                    break;
                case 1:
                    t.insert(at, 1, c);
                    break;
                default:
                    // erase stops at the end of the string, so a count that reaches past it does
                    // no harm.
                    t.erase(at, 1 + rng() % 8);
                    break;
            }
            // Without this an empty text would make the next rng() % t.size() a division by zero.
            if (t.empty()) t = "x";
        }
        char hex[24];
        std::snprintf(hex, sizeof hex, "%016llx",
                      static_cast<unsigned long long>(ReplayFile::hash(t)));
        t += std::string("checksum ") + hex + "\n";
        Replay out;
        std::string error;
        if (parse(t, out, error)) {
            ++read;
            // What was accepted must also be fit to write again; 18 is the length of
            // 'skarvello-replay 2'.
            EXPECT_EQ(ReplayFile::write(out).substr(0, 18), "skarvello-replay 2");
        } else {
            ASSERT_EQ(error.rfind("run.replay:", 0), 0u) << error;
        }
    }
    // At least one edit must have been refused, or the loop would prove nothing about damaged
    // input.
    EXPECT_LT(read, 3000);
}

TEST(ReplayFile, TheContentFingerprintFollowsEveryFileAndTheLevelFile) {
    const fs::path dir = fs::temp_directory_path() / "skv_replay_content";
    // Files left by a run that stopped early would otherwise count towards the fingerprint.
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(dir / "levels" / "level_1.toml") << "laps = 3\n";
    std::ofstream(dir / "links.toml") << "share = 1\n";
    std::ofstream(dir / "extra.toml") << "laps = 4\n";
    std::string error;
    const std::string base = ReplayFile::content_fingerprint(dir.string(), "", error);
    ASSERT_EQ(base.size(), 16u) << error;
    EXPECT_EQ(ReplayFile::content_fingerprint(dir.string(), "", error), base);
    // Nothing on disk has changed since the base was taken; naming the level file is enough to
    // give another fingerprint.
    const std::string with_level =
        ReplayFile::content_fingerprint(dir.string(), (dir / "extra.toml").string(), error);
    EXPECT_NE(with_level, base);
    // The new text is as long as the old one, so names and sizes alone would not show the change.
    std::ofstream(dir / "levels" / "level_1.toml") << "laps = 4\n";
    EXPECT_NE(ReplayFile::content_fingerprint(dir.string(), "", error), base);
    // A level file that does not exist gives no fingerprint, and the error names it.
    EXPECT_EQ(ReplayFile::content_fingerprint(dir.string(), (dir / "none.toml").string(), error),
              "");
    EXPECT_NE(error.find("none.toml"), std::string::npos) << error;
    fs::remove_all(dir);
}

TEST(ReplayFile, LoadNamesTheFile) {
    const fs::path path = fs::temp_directory_path() / "skv_replay_file_test.replay";
    std::string error;
    // Binary mode keeps Windows from writing each newline as two bytes, which would change the
    // text the checksum covers.
    std::ofstream(path, std::ios::binary) << ReplayFile::write(sample());
    Replay back;
    ASSERT_TRUE(ReplayFile::load(path.string(), "", {}, back, error)) << error;
    EXPECT_EQ(back.inputs, sample().inputs);
    fs::remove(path);
    EXPECT_FALSE(ReplayFile::load(path.string(), "", {}, back, error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
}

TEST(ReplayFile, ASceneNotOfTheGameIsRefusedByLine) {
    // The order matters, because the refusal below lists the names as they stand here.
    const std::vector<std::string> scenes = {"bef_menu", "menu", "garage", "Level_1", "Level_2"};
    Replay back;
    std::string error;
    const std::string text = ReplayFile::write(sample());
    // The scene's name matches as the registry matches it, without regard to case.
    ASSERT_TRUE(ReplayFile::parse(text, "run.replay", "", back, error, scenes)) << error;
    ASSERT_TRUE(ReplayFile::parse(changed(text, "\"Level_2\"", "\"level_2\""), "run.replay", "",
                                  back, error, scenes))
        << error;
    // The name with a trailing space shows that names are not trimmed before they are matched.
    for (const char* bad : {"Nowhere", "Level_9", "Level_2 ", ""}) {
        Replay r = sample();
        r.scene = bad;
        r.level = 0;
        EXPECT_FALSE(ReplayFile::parse(ReplayFile::write(r), "run.replay", "", back, error, scenes))
            << bad;
        const std::string says =
            std::string(*bad ? "run.replay:5: scene: expected one of bef_menu, menu, garage, "
                               "Level_1, Level_2, not '" +
                                   std::string(bad) + "'"
                             : "run.replay:10: expected a level or a scene to start at");
        EXPECT_EQ(error.substr(0, says.size()), says) << error;
    }
    // Without the list any scene is read.
    Replay other = sample();
    other.scene = "Nowhere";
    EXPECT_TRUE(ReplayFile::parse(ReplayFile::write(other), "run.replay", "", back, error))
        << error;
}

}  // namespace
}  // namespace skv
