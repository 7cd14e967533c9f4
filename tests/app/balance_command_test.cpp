// `skarvello balance`: its arguments, the same files whatever --jobs is, and shards merged
// back into the files of one run.

#include "app/balance_command.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/scene_catalog.hpp"
#include "support/file_faults.hpp"

namespace skv {
namespace {

namespace fs = std::filesystem;

// Read as binary, so comparisons are byte for byte. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A stream to pass as stdout or stderr, read back as text.
class Capture {
  public:
    // tmpfile() makes a file that disappears when it is closed. It may return null, which the
    // destructor allows for.
    Capture() : f_(std::tmpfile()) {}
    ~Capture() {
        if (f_) std::fclose(f_);
    }
    // The stream has one owner; a copy would close it a second time.
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    std::FILE* get() { return f_; }
    // Flushes and rewinds, then reads to the end. Later output lands behind what is there, so a
    // second call returns everything written so far, not just the new part.
    std::string text() {
        std::fflush(f_);
        std::rewind(f_);
        std::string s;
        char b[4096];
        for (size_t n; (n = std::fread(b, 1, sizeof b, f_)) > 0;) s.append(b, n);
        return s;
    }

  private:
    std::FILE* f_;
};

TEST(BalanceCommand, ReadsItsArguments) {
    BalanceCommand::Args a;
    std::string error;
    // Covers both ways of giving a value, as the next argument and after an equals sign, as well
    // as ranges and lists.
    ASSERT_TRUE(BalanceCommand::parse(
        {"--levels", "1-6", "--bikes=1-5", "--skills", "0.2,0.5,0.8,1", "--races", "200", "--jobs",
         "4", "--out", "d", "--shard", "2/3", "--seconds", "120"},
        a, error))
        << error;
    EXPECT_EQ(a.plan.levels, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(a.plan.bikes.size(), 5u);
    // Skills are held as whole thousandths, so 0.2 becomes 200 and 1 becomes 1000.
    EXPECT_EQ(a.plan.skills, (std::vector<int>{200, 500, 800, 1000}));
    EXPECT_EQ(a.plan.races, 200);
    EXPECT_EQ(a.jobs, 4);
    EXPECT_EQ(a.plan.shard, 2);
    EXPECT_EQ(a.plan.shards, 3);
    EXPECT_EQ(a.seconds, 120);
    EXPECT_TRUE(a.levels_given);

    // Parses into the same Args again: the values of the first call have to be gone, with jobs
    // back from 4 to 0 and shards from 3 to 1.
    ASSERT_TRUE(BalanceCommand::parse({"--out", "d"}, a, error)) << error;
    EXPECT_FALSE(a.levels_given);
    EXPECT_EQ(a.plan.races, BalanceCommand::kDefaultRaces);
    // 0 means that no thread count was given; asking for --jobs 0 outright is refused in the next
    // test.
    EXPECT_EQ(a.jobs, 0);
    EXPECT_EQ(a.plan.shards, 1);

    // The leading word merge turns the plain arguments into shard folders, in the order given.
    ASSERT_TRUE(BalanceCommand::parse({"merge", "a", "b", "--out", "m"}, a, error)) << error;
    EXPECT_TRUE(a.merge);
    EXPECT_EQ(a.shard_dirs, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(a.out, "m");
}

TEST(BalanceCommand, RefusesBadArgumentsSayingWhich) {
    struct Case {
        std::vector<std::string> args;
        // A part of the expected message, enough to show which argument was refused and why.
        const char* says;
    };
    const Case cases[] = {
        {{}, "balance needs --out DIR"},
        {{"--levels", "0-3", "--out", "d"}, "balance --levels: expected level numbers"},
        {{"--bikes", "6", "--out", "d"}, "balance --bikes: expected bike numbers from 1 to 5"},
        {{"--skills", "0.5,2", "--out", "d"}, "balance --skills: expected skills"},
        {{"--races", "0", "--out", "d"}, "balance --races: expected races"},
        {{"--races", "12x", "--out", "d"}, "found '12x'"},
        {{"--jobs", "0", "--out", "d"}, "balance --jobs: expected a number of threads"},
        {{"--shard", "3/2", "--out", "d"}, "balance --shard: expected a shard K/N"},
        {{"--seconds", "-1", "--out", "d"}, "balance --seconds: expected seconds"},
        {{"--out", "d", "--out", "e"}, "option --out is given twice"},
        {{"--out"}, "option --out needs a value"},
        {{"--out="}, "expected a folder"},
        {{"--level", "1", "--out", "d"}, "unknown option '--level'"},
        {{"--fullscreen", "--out", "d"}, "balance: unknown option '--fullscreen'"},
        {{"merge", "a", "--seconds", "5", "--out", "m"}, "option --seconds does not apply"},
        {{"d"}, "unexpected argument 'd'"},
        {{"merge", "--out", "m"}, "needs the folders of the shards"},
        {{"merge", "a"}, "balance merge needs --out DIR"},
        {{"merge", "a", "--races", "2", "--out", "m"}, "option --races does not apply"},
    };
    // Each case gets fresh Args and a fresh error text, so a message left from the case before
    // cannot satisfy the search.
    for (const Case& c : cases) {
        BalanceCommand::Args a;
        std::string error;
        EXPECT_FALSE(BalanceCommand::parse(c.args, a, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(BalanceCommand, SweepArgumentsRoundTrip) {
    BalancePlan p;
    // Chosen to show both forms of a list: 1, 2, 3 shrink to the range 1-3 while 5 stays single,
    // and bikes 2 and 4 have no neighbours to join.
    p.levels = {1, 2, 3, 5};
    p.bikes = {2, 4};
    // The two ends and a value with three decimals: 125 thousandths are written as 0.125, and the
    // ends as 0 and 1 without a fraction.
    p.skills = {0, 125, 1000};
    p.races = 7;
    p.shard = 2;
    p.shards = 9;
    const std::string text = BalanceCommand::sweep_json(p, 60.5);
    EXPECT_EQ(text,
              "{\"levels\":\"1-3,5\",\"bikes\":\"2,4\",\"skills\":\"0,0.125,1\",\"races\":7,"
              "\"seconds\":60.5,\"shard\":\"2/9\"}\n");
    BalancePlan back;
    double seconds = 0;
    std::string error;
    ASSERT_TRUE(BalanceCommand::parse_sweep(text, back, seconds, error)) << error;
    // Writing the parsed plan again and comparing texts checks all the fields at once, the seconds
    // included.
    EXPECT_EQ(BalanceCommand::sweep_json(back, seconds), text);
    // Bad texts: nothing at all, no fields, fields missing, an object cut short, and a whole
    // object with a stray x behind it.
    for (const char* bad :
         {"", "{}", "{\"levels\":\"1-3\"}", "{\"levels\":\"1-3,5\",\"bikes\":\"9\"",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one text over two lines
          "{\"levels\":\"1\",\"bikes\":\"2\",\"skills\":\"1\",\"races\":7,\"seconds\":1,"
          "\"shard\":\"2/9\"}x"})
        EXPECT_FALSE(BalanceCommand::parse_sweep(bad, back, seconds, error)) << bad;
}

// Gives each test the loaded levels, a folder of its own and captured output streams. sweep() and
// merge() go through the argument parser just as a command line would, and return the exit code.
// The two streams gather the output of all the calls a test makes through these helpers.
class BalanceSweep : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here keeps the test body from running without levels.
        ASSERT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
        const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep tests that run at the same time apart; the
        // folder is emptied first in case an earlier process had the same id.
        dir = fs::temp_directory_path() /
              ("skv-balance-" + std::string(t->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the sweep of `args` (without --out) into dir/name; the exit code.
    int sweep(std::vector<std::string> args, const std::string& name, const RaceRunner* runner) {
        args.push_back("--out");
        args.push_back((dir / name).string());
        BalanceCommand::Args a;
        std::string error;
        EXPECT_TRUE(BalanceCommand::parse(args, a, error)) << error;
        RaceRunner standard = BalanceRunner::standard(levels, 25);
        return BalanceCommand::sweep(a, levels, runner ? *runner : standard, out.get(), err.get());
    }
    int merge(const std::vector<std::string>& names, const std::string& into) {
        std::vector<std::string> args = {"merge"};
        // Shard names are relative to the test's folder, like the name of the output.
        for (const std::string& n : names) args.push_back((dir / n).string());
        args.push_back("--out");
        args.push_back((dir / into).string());
        BalanceCommand::Args a;
        std::string error;
        EXPECT_TRUE(BalanceCommand::parse(args, a, error)) << error;
        return BalanceCommand::merge(a, levels, out.get(), err.get());
    }
    void expect_same_files(const std::string& a, const std::string& b) {
        for (const char* f : {BalanceCommand::kResults, BalanceCommand::kSummary,
                              BalanceCommand::kReport, BalanceCommand::kSweep}) {
            std::string x = slurp(dir / a / f), y = slurp(dir / b / f);
            // Two missing files would both read as empty and compare equal, so emptiness is
            // checked first.
            EXPECT_FALSE(x.empty()) << a << "/" << f;
            // Compared inside EXPECT_TRUE, so a failure names the files instead of printing both
            // contents.
            EXPECT_TRUE(x == y) << a << "/" << f << " and " << b << "/" << f << " differ";
        }
    }

    LevelList levels;
    fs::path dir;
    Capture out, err;
};

// Real races of level 1: four of them, two bikes.
const std::vector<std::string> kSmall = {"--levels", "1",   "--bikes", "1,5",
                                         "--skills", "0.5", "--races", "2"};

// Runs the same races without a thread count and with four threads. The files have to match byte
// for byte, so neither the order in which races finish nor the thread count may show in them.
TEST_F(BalanceSweep, TheSameFilesWhateverTheThreads) {
    ASSERT_EQ(sweep(kSmall, "one", nullptr), 0) << err.text();
    std::vector<std::string> four = kSmall;
    four.insert(four.end(), {"--jobs", "4"});
    ASSERT_EQ(sweep(four, "four", nullptr), 0) << err.text();
    expect_same_files("one", "four");
    std::string results = slurp(dir / "one" / BalanceCommand::kResults);
    // One level, two bikes, one skill and two races make four results, one a line.
    EXPECT_EQ(std::count(results.begin(), results.end(), '\n'), 4);
    // A search limited to position 0 tests the beginning: the first line is race 0 of the first
    // bike.
    EXPECT_EQ(results.rfind("{\"level\":1,\"bike\":1,\"skill\":0.5,\"race\":0,", 0), 0u);
    // The table on stdout: a header and one line per bike.
    std::string table = out.text();
    EXPECT_NE(table.find("complete"), std::string::npos);
}

// Splits four races over three shards, which cannot be equal in size, and varies the thread counts
// too. Merging has to give the bytes of the undivided run, in the summary and report as well as in
// the results.
TEST_F(BalanceSweep, ShardsMergeIntoTheFilesOfOneRun) {
    std::vector<std::string> one = kSmall, s1 = kSmall, s2 = kSmall, s3 = kSmall;
    one.insert(one.end(), {"--jobs", "2"});
    s1.insert(s1.end(), {"--shard", "1/3"});
    s2.insert(s2.end(), {"--shard", "2/3"});
    s3.insert(s3.end(), {"--shard", "3/3", "--jobs", "3"});
    ASSERT_EQ(sweep(one, "all", nullptr), 0) << err.text();
    ASSERT_EQ(sweep(s1, "s1", nullptr), 0) << err.text();
    ASSERT_EQ(sweep(s2, "s2", nullptr), 0) << err.text();
    ASSERT_EQ(sweep(s3, "s3", nullptr), 0) << err.text();
    // A shard must hold less than the whole; if the option were ignored, the merge comparison
    // alone would not tell why.
    EXPECT_NE(slurp(dir / "s1" / BalanceCommand::kResults),
              slurp(dir / "all" / BalanceCommand::kResults));
    // In any order of the folders.
    ASSERT_EQ(merge({"s3", "s1", "s2"}, "merged"), 0) << err.text();
    expect_same_files("all", "merged");
}

// A quick stand-in race with a death, so that merging is checked without racing.
BalanceResult quick(const BalanceJob& j) {
    BalanceResult r;
    r.level = j.level;
    r.bike = j.bike;
    r.skill = j.skill;
    r.race = j.race;
    r.seed = j.seed;
    // Odd races fail and even ones complete, so both outcomes appear in the files.
    r.outcome = j.race % 2 ? "failed" : "complete";
    r.deaths = 1;
    // Taken from the seed, so the value differs between races but is the same whenever a job is
    // run again.
    r.cash = int(j.seed % 1000);
    r.duration = 12.5;
    r.death_points = {{float(j.race), -3.25f, "traffic"}};
    return r;
}

// Starts from two good shards, shows that they merge, then damages one thing at a time. Each
// refusal has to give its reason and write no results.
TEST_F(BalanceSweep, MergeRefusesShardsThatDoNotMakeASweep) {
    const RaceRunner q = quick;
    // These positions matter: the elements at 4 and 5 are the race count, which is cut out of a
    // copy below.
    const std::vector<std::string> base = {"--levels", "1-2", "--bikes", "2", "--races", "3"};
    for (const char* shard : {"1/2", "2/2"}) {
        std::vector<std::string> a = base;
        a.insert(a.end(), {"--shard", shard});
        // The folder is named after the shard's first character, so 1/2 goes to p1 and 2/2 to p2.
        ASSERT_EQ(sweep(a, std::string("p") + shard[0], &q), 0) << err.text();
    }
    std::vector<std::string> other = base;
    other.insert(other.end(), {"--races", "4", "--shard", "2/2"});
    // The old pair has to go, because an option given twice is refused. What is left is a shard
    // 2/2 of a sweep with four races instead of three.
    other.erase(other.begin() + 4, other.begin() + 6);  // drop "--races 3"
    ASSERT_EQ(sweep(other, "other", &q), 0) << err.text();
    // The undamaged pair merges, so the refusals below come from the damage and not from the
    // set-up.
    ASSERT_EQ(merge({"p1", "p2"}, "good"), 0) << err.text();

    auto refused = [&](const std::vector<std::string>& dirs, const std::string& says) {
        // A stream of its own, so the text searched holds this merge's message and none from an
        // earlier one.
        Capture e;
        std::vector<std::string> args = {"merge"};
        for (const std::string& d : dirs) args.push_back((dir / d).string());
        args.insert(args.end(), {"--out", (dir / "bad").string()});
        BalanceCommand::Args a;
        std::string error;
        ASSERT_TRUE(BalanceCommand::parse(args, a, error)) << error;
        EXPECT_EQ(BalanceCommand::merge(a, levels, out.get(), e.get()), 1) << says;
        std::string text = e.text();
        EXPECT_NE(text.find(says), std::string::npos) << text;
        // The output folder is the same in each call, so a results file from one refused merge
        // would also show up in the later ones.
        EXPECT_FALSE(fs::exists(dir / "bad" / BalanceCommand::kResults)) << says;
    };
    // One shard alone: the message names the one that is missing.
    refused({"p1"}, "the sweep has 2 shards; missing 2");
    refused({"p1", "p1"}, "are both shard 1/2");
    refused({"p1", "other"}, "expected a shard of the same sweep");
    refused({"p1", "nowhere"}, "cannot read it");

    // A damaged line is named by file and line; nothing is written.
    fs::path results = dir / "p2" / BalanceCommand::kResults;
    std::string good = slurp(results);
    auto write = [&results](const std::string& text) { std::ofstream(results) << text; };
    // The offset just behind the first line break, where the second line begins.
    size_t second = good.find('\n') + 1;
    write(good.substr(0, second) + "{\"level\":1}\n" + good.substr(second));
    refused({"p1", "p2"}, (results.string() + ":2: field \"bike\" is missing").c_str());
    // A race of the other shard, a race given twice, a race missing, a seed changed.
    std::string p1_first = slurp(dir / "p1" / BalanceCommand::kResults);
    // Keeps the first line of the other shard together with its line break, ready to be appended.
    p1_first = p1_first.substr(0, p1_first.find('\n') + 1);
    // The file itself stays well formed; the added race just belongs to shard 1/2.
    write(good + p1_first);
    refused({"p1", "p2"}, "expected a race of shard 2/2");
    write(good + good.substr(0, second));
    refused({"p1", "p2"}, "this race is given twice");
    // Drops the shard's first line. Race 0 of level 1 is in the other shard, so race 1 is the
    // first one missing.
    write(good.substr(second));
    // Two levels, one bike and three races make 6 for each skill; 24 in all means that four skills
    // are run when none are given.
    refused({"p1", "p2"}, "1 of 24 races are missing, the first of them race 1 of level 1");
    std::string seed = good;
    // The 7 skips the key with its quotes and colon. The first digit becomes 1, or 2 if it was 1
    // already, so the seed is still a number but a different one.
    seed.replace(seed.find("\"seed\":") + 7, 1,
                 seed[seed.find("\"seed\":") + 7] == '1' ? "2" : "1");
    write(seed);
    refused({"p1", "p2"}, "field \"seed\": expected");
    // The shard is made whole again, so the last refusal can only come from the output folder.
    write(good);
    // Merging into a shard's own folder would overwrite it.
    Capture e;
    BalanceCommand::Args a;
    std::string error;
    ASSERT_TRUE(BalanceCommand::parse(
        {"merge", (dir / "p1").string(), (dir / "p2").string(), "--out", (dir / "p2").string()}, a,
        error));
    EXPECT_EQ(BalanceCommand::merge(a, levels, out.get(), e.get()), 1);
    EXPECT_NE(e.text().find("is one of the shards"), std::string::npos) << e.text();
    // Besides the refusal, the shard's own results have to be unchanged.
    EXPECT_EQ(slurp(results), good);
}

// Replaces one file of the second shard at a time with something that must not be read as usual: a
// folder, a device, or a text that is too long or has too many lines. After each refusal the good
// file is put back.
TEST_F(BalanceSweep, MergeRefusesShardFilesThatAreNotRegularOrTooLongByName) {
    const RaceRunner q = quick;
    const std::vector<std::string> base = {"--levels", "1", "--bikes", "2", "--races", "2"};
    for (const char* shard : {"1/2", "2/2"}) {
        std::vector<std::string> a = base;
        a.insert(a.end(), {"--shard", shard});
        ASSERT_EQ(sweep(a, std::string("p") + shard[0], &q), 0) << err.text();
    }
    const fs::path results = dir / "p2" / BalanceCommand::kResults;
    const fs::path sweep_file = dir / "p2" / BalanceCommand::kSweep;
    const std::string good_results = slurp(results), good_sweep = slurp(sweep_file);
    // One byte over the limit, and without a line break of its own.
    const std::string long_line(BalanceCommand::kMaxResultLine + 1, '{');
    struct Case {
        fs::path file;
        std::function<void()> damage;
        std::string says;
    };
    // /dev/zero gives bytes without end and no line break, so it has to be refused by its kind and
    // not by reading to its end. The over-long result line stands behind the good ones, hence the
    // line count plus 1 in its message.
    const Case cases[] = {
        {results, [&] { fs::create_directory(results); },
         results.string() + ": expected one race's result a line, as skarvello balance writes "
                            "them, found a folder"},
        {results, [&] { fs::create_symlink("/dev/zero", results); },
         results.string() + ": expected one race's result a line, as skarvello balance writes "
                            "them, found a file that is not a regular one"},
        {results, [&] { std::ofstream(results) << good_results << long_line << "\n"; },
         results.string() + ":" +
             std::to_string(std::count(good_results.begin(), good_results.end(), '\n') + 1) +
             ": the line is longer than 1048576 bytes; expected one race's"},
        {sweep_file, [&] { fs::create_symlink("/dev/zero", sweep_file); },
         sweep_file.string() + ": expected the one line of a sweep.json written by skarvello "
                               "balance, found a file that is not a regular one"},
        {sweep_file, [&] { std::ofstream(sweep_file) << long_line; },
         sweep_file.string() + ":1: the line is longer than 1048576 bytes"},
        {sweep_file, [&] { std::ofstream(sweep_file) << good_sweep << good_sweep; },
         sweep_file.string() + ": expected one line (a file written by skarvello balance)"},
    };
    for (const Case& c : cases) {
        // The name has to be free first: a folder or a link cannot be made where a file stands.
        fs::remove(c.file);
        c.damage();
        Capture e;
        BalanceCommand::Args a;
        std::string error;
        ASSERT_TRUE(BalanceCommand::parse(
            {"merge", (dir / "p1").string(), (dir / "p2").string(), "--out", (dir / "m").string()},
            a, error));
        EXPECT_EQ(BalanceCommand::merge(a, levels, out.get(), e.get()), 1) << c.says;
        EXPECT_NE(e.text().find(c.says), std::string::npos) << e.text();
        EXPECT_FALSE(fs::exists(dir / "m" / BalanceCommand::kResults)) << c.says;
        // Clears a folder as well as a file, and removes a link itself, not its target. Without
        // this the good text below would be written through the link to the device.
        fs::remove_all(c.file);
        std::ofstream(c.file, std::ios::binary) << (c.file == results ? good_results : good_sweep);
    }
    // Both files are good again and the merge succeeds, so the refusals left nothing behind that
    // gets in its way.
    ASSERT_EQ(merge({"p1", "p2"}, "m"), 0) << err.text();
}

// Writes a good set of files, then repeats the sweep into the same folder under a write limit. The
// second run has to fail with a message, leave the first set as it was and add no file.
TEST_F(BalanceSweep, OutputsThatCannotBeWrittenLeaveTheOldOnes) {
    const RaceRunner q = quick;
    // Two races here and three in the second run, so the new files would differ from the old ones
    // if any of them got through.
    ASSERT_EQ(sweep({"--levels", "1", "--bikes", "2", "--races", "2"}, "w", &q), 0) << err.text();
    const char* files[] = {BalanceCommand::kResults, BalanceCommand::kSummary,
                           BalanceCommand::kReport, BalanceCommand::kSweep};
    std::vector<std::string> old;
    for (const char* f : files) old.push_back(slurp(dir / "w" / f));
    // A full disk: the new sweep's files stop at 64 bytes.
    std::string said;
    int code = test::with_write_limit(
        64,
        [&](std::FILE* e) {
            BalanceCommand::Args a;
            std::string error;
            // A parse failure returns 3, which the expected exit code 1 tells apart from the write
            // failure under test.
            if (!BalanceCommand::parse({"--levels", "1", "--bikes", "2", "--races", "3", "--out",
                                        (dir / "w").string()},
                                       a, error))
                return 3;
            return BalanceCommand::sweep(a, levels, q, out.get(), e);
        },
        said);
    EXPECT_EQ(code, 1) << said;
    EXPECT_NE(said.find((dir / "w" / BalanceCommand::kResults).string() +
                        ": cannot write it: File too large; the file there is left as it was"),
              std::string::npos)
        << said;
    // All four files are compared, not just the one named in the message, so a partly replaced set
    // fails too.
    for (size_t i = 0; i < std::size(files); ++i)
        EXPECT_TRUE(slurp(dir / "w" / files[i]) == old[i]) << files[i];
    // Counts the entries of the folder, so a partly written file left under another name is
    // noticed.
    size_t names = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir / "w")) ++names;
    EXPECT_EQ(names, std::size(files));
}

TEST_F(BalanceSweep, RefusesLevelsThatDoNotExistAndRunsTooLarge) {
    const RaceRunner q = quick;
    // Exit code 2 is for a request that cannot be run; the refused merges and failed writes above
    // give 1.
    EXPECT_EQ(sweep({"--levels", "9"}, "x", &q), 2);
    EXPECT_NE(err.text().find("there is no level 9; the levels are 1"), std::string::npos)
        << err.text();
    // 20 million races: refused before anything is run or written.
    EXPECT_EQ(sweep({"--levels", "1", "--races", "1000000"}, "y", &q), 2);
    // The stream still holds the message of the first refusal, so this looks for the new text
    // anywhere in it.
    EXPECT_NE(err.text().find("20000000 races in one run; at most 10000000"), std::string::npos)
        << err.text();
    // The missing folder shows that the size is checked before any output is prepared.
    EXPECT_FALSE(fs::exists(dir / "y"));
}

}  // namespace
}  // namespace skv
