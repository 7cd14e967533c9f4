/*
 * Exercises AnalyticsLog against real files in a temporary folder. The tests append events, read
 * the log back as text and check the line format, the rotation at the size cap and the message
 * left in problem() when an append fails. Others put a FIFO, a folder, a write limit or a torn
 * last line in the way. Throughout, the log must remain a sequence of whole lines, whatever
 * happened to an earlier write.
 */
#include "platform/analytics_log.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/run_within.hpp"
#include "support/file_faults.hpp"

namespace skv {
namespace {

namespace fs = std::filesystem;

// Reads in binary so sizes and newlines are exact; a file that cannot be opened gives an empty
// string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "skv_analytics_XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so path is taken from it afterwards.
        // EXPECT is used because a constructor cannot contain ASSERT's return.
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The overload with an error code reports a failed removal there and does not throw a
        // filesystem error out of the destructor.
        fs::remove_all(path, ec);
    }
};

TEST(AnalyticsLog, OneJsonLinePerEventWithTimeAndRun) {
    TempDir d;
    AnalyticsLog log(d.path.string(), "00ff00ff00ff00ff");
    ASSERT_TRUE(log.append("game_started", 2));
    ASSERT_TRUE(log.append("say \"hi\"", 2.5));
    std::string text = slurp(d.path / AnalyticsLog::file_name);
    std::istringstream lines(text);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    // rfind with position 0 matches at the start of the string alone, so this is a "starts with"
    // test.
    EXPECT_EQ(first.rfind("{\"time\":\"20", 0), 0u) << first;
    EXPECT_NE(first.find("Z\",\"run\":\"00ff00ff00ff00ff\",\"name\":\"game_started\","
                         "\"real_seconds\":2.000}"),
              std::string::npos)
        << first;
    EXPECT_NE(second.find("\"name\":\"say \\\"hi\\\"\""), std::string::npos) << second;
    EXPECT_EQ(AnalyticsLog::new_run_id().size(), 16u);
    EXPECT_NE(AnalyticsLog::new_run_id(), AnalyticsLog::new_run_id());
}

TEST(AnalyticsLog, RotatesAtItsCapKeepingOneOldFile) {
    TempDir d;
    AnalyticsLog log(d.path.string(), "run", 400);
    // Each line is over 60 bytes, so forty make more than 2400 and the 400 byte cap is reached
    // several times.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(log.append("event_" + std::to_string(i), i));
    fs::path now = d.path / AnalyticsLog::file_name, old = d.path / AnalyticsLog::old_file_name;
    EXPECT_LE(fs::file_size(now), 400u);
    EXPECT_LE(fs::file_size(old), 400u);
    EXPECT_NE(slurp(now).find("\"event_39\""), std::string::npos);
    EXPECT_EQ(slurp(now).find("\"event_0\""), std::string::npos);
    // Only the newest old file is kept: the earliest events are gone.
    EXPECT_EQ(slurp(old).find("\"event_0\""), std::string::npos);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(d.path)) ++files;
    EXPECT_EQ(files, 2u);
}

TEST(AnalyticsLog, AFolderThatCannotBeWrittenIsReportedNotFatal) {
    AnalyticsLog log("/nonexistent/skv", "run");
    EXPECT_FALSE(log.append("game_started", 0));
    EXPECT_NE(log.problem().find("/nonexistent/skv/analytics.jsonl"), std::string::npos);
}

// A FIFO or a folder in place of the log is not waited on: the event is not written and the
// problem names the file.
TEST(AnalyticsLog, ALogThatIsNotARegularFileIsReportedNotWaitedOn) {
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        TempDir d;
        const fs::path log_path = d.path / AnalyticsLog::file_name;
        if (fifo)
            ASSERT_EQ(::mkfifo(log_path.c_str(), 0600), 0);
        else
            ASSERT_TRUE(fs::create_directory(log_path));
        // Opening a FIFO for writing can block until a reader comes, so the append runs under a
        // ten second limit; an empty result means that time ran out.
        std::optional<std::string> problem = test::run_within(std::chrono::seconds(10), [&] {
            AnalyticsLog log(d.path.string(), "run");
            return std::string(log.append("game_started", 0) ? "written" : log.problem());
        });
        ASSERT_TRUE(problem.has_value()) << "the log waited on " << log_path;
        EXPECT_EQ(problem->rfind(log_path.string() + ": ", 0), 0u) << *problem;
        EXPECT_NE(
            problem->find(fifo ? "expected a regular file" : "cannot write the analytics log"),
            std::string::npos)
            << *problem;
    }
}

// Every line of the log is a whole JSON object ending in a newline.
void expect_whole_lines(const std::string& text) {
    // Stops here on an empty text, since back() needs at least one character.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) {
        EXPECT_EQ(l.rfind("{\"time\":\"", 0), 0u) << l;
        // The first closing brace must also be the last character, which rules out two events run
        // together on a line.
        EXPECT_EQ(l.find('}'), l.size() - 1) << l;
    }
}

TEST(AnalyticsLog, AFullDiskWritesALineWholeOrNotAtAll) {
    TempDir d;
    const fs::path path = d.path / AnalyticsLog::file_name;
    {
        AnalyticsLog log(d.path.string(), "run");
        ASSERT_TRUE(log.append("game_started", 1));
    }
    const std::string before = slurp(path);
    // Room for half a line more: the part written is cut back off.
    std::string said;
    // The limit lets 30 bytes of the new line through, less than the line needs. The callback's
    // return value arrives in code and what it prints to err in said.
    int code = test::with_write_limit(
        long(before.size()) + 30,
        [&](std::FILE* err) {
            AnalyticsLog log(d.path.string(), "run");
            bool ok = log.append("level_started", 2);
            std::fprintf(err, "%s", log.problem().c_str());
            return ok ? 0 : 1;
        },
        said);
    EXPECT_EQ(code, 1);
    EXPECT_NE(said.find(path.string() + ": the analytics log could not be written"),
              std::string::npos)
        << said;
    EXPECT_EQ(slurp(path), before);
    // The next run's line starts a line of its own.
    AnalyticsLog next(d.path.string(), "run");
    ASSERT_TRUE(next.append("level_ended", 3));
    expect_whole_lines(slurp(path));
    EXPECT_EQ(slurp(path).rfind(before, 0), 0u);
}

TEST(AnalyticsLog, ABrokenLastLineIsCutOffBeforeTheNext) {
    TempDir d;
    const fs::path path = d.path / AnalyticsLog::file_name;
    const std::string whole = "{\"time\":\"2026-01-01T00:00:00Z\",\"name\":\"a\"}\n";
    // One tail looks like a cut event; the other is 10000 bytes without a newline, so the last
    // line end lies far from the end of the file.
    for (const std::string& broken :
         {std::string("{\"time\":\"2026-01-01T00:0"), std::string(10000, 'x')}) {
        // With an empty head the file holds nothing but the broken line, so the cut has to go back
        // to its very start.
        for (const std::string& head : {std::string(), whole}) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << head << broken;
            AnalyticsLog log(d.path.string(), "run");
            ASSERT_TRUE(log.append("game_started", 1));
            const std::string text = slurp(path);
            expect_whole_lines(text);
            EXPECT_EQ(text.rfind(head + "{\"time\":\"", 0), 0u) << text;
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), head.empty() ? 1 : 2) << text;
            // The search begins one character into the new line, because that line can itself
            // start with the same 12 characters as the broken one.
            EXPECT_EQ(text.find(broken.substr(0, 12), head.size() + 1), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace skv
