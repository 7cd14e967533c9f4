/*
 * Checks how the ad settings are read from TOML: from one file, from text in memory, and from a
 * content directory with a data directory laid over it. Text that does not fit is refused with a
 * message naming the place, the field and what was expected. In the layered load, a refused file
 * leaves the settings as they stood before it, and the reason goes into the problems string. The
 * layered tests build both directories under a fresh temporary one and remove it at the end.
 */
#include "formats/ads_settings_file.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/file_faults.hpp"

namespace skv {
namespace {

namespace fs = std::filesystem;

TEST(AdsSettingsFile, TheShippedFileLoadsAndMakesAdsLoad) {
    AdsSettingsLoad r = AdsSettingsFile::load(std::string(SKV_CONTENT_DIR) + "/ads.toml");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.settings.fill_rate, 1);
    EXPECT_EQ(r.settings.failure_rate, 0);
    EXPECT_GE(r.settings.named.booleans.size(), 4u);
    // Indexing the first float ties this test to the order of the shipped file: its first
    // [[float]] table must be the retry time.
    EXPECT_EQ(r.settings.named.floats[0].name, "interstitial_retry_seconds");
}

TEST(AdsSettingsFile, ABadFileIsRefusedWithItsLineFieldAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[network]\nfill_rate = 1.5\n",
         "ads.toml:2: field 'network.fill_rate': expected a number from 0 to 1"},
        {"[network]\nload_seconds = \"slow\"\n",
         "ads.toml:2: field 'network.load_seconds': expected a number from 0 to 600"},
        {"[network]\nfil_rate = 0.5\n", "ads.toml:2: field 'network.fil_rate'"},
        {"[[boolean]]\nname = \"a\"\nvalue = 1\ndefault = true\n",
         "ads.toml:3: field 'boolean[0].value': expected true or false"},
        {"[[float]]\nname = \"a\"\nvalue = 1\n",
         "field 'float[0].default': missing; expected a number"},
        {"[[string]]\nname = \"\"\nvalue = \"x\"\ndefault = \"y\"\n",
         "ads.toml:2: field 'string[0].name': expected a name of 1 to 64 characters"},
        {"boolean = 3\n", "ads.toml:1: field 'boolean': expected a list of [[boolean]] tables"},
        {"[network\n", "ads.toml:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AdsSettingsLoad r = AdsSettingsFile::parse(c.text, "ads.toml");
        EXPECT_FALSE(r.ok());
        // The expected text may stand anywhere in the error, so a case can leave out the line
        // number, as the one for the missing default does.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

TEST(AdsSettingsFile, TheDataDirectorysFileWinsAndABrokenOneLeavesTheSettingsBefore) {
    // mkdtemp overwrites the six X's in place, so it needs a writable string; from then on pattern
    // holds the real directory's path.
    std::string pattern = (fs::temp_directory_path() / "skv_ads_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    fs::path content = fs::path(pattern) / "content", data = fs::path(pattern) / "data";
    fs::create_directories(content);
    fs::create_directories(data);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the load below reads it.
    std::ofstream(content / "ads.toml") << "[network]\nload_seconds = 4\nfill_rate = 0.5\n";
    std::string problems;
    // The data directory has no ads.toml yet, and that is not reported as a problem.
    AdsSettings s = AdsSettingsFile::load_layered(content.string(), data.string(), problems);
    EXPECT_EQ(problems, "");
    EXPECT_EQ(s.load_seconds, 4);
    // The data directory's keys over the content's.
    std::ofstream(data / "ads.toml") << "[network]\nfill_rate = 0\n";
    s = AdsSettingsFile::load_layered(content.string(), data.string(), problems);
    EXPECT_EQ(problems, "");
    EXPECT_EQ(s.load_seconds, 4);
    EXPECT_EQ(s.fill_rate, 0);
    // A broken override: reported with file and line, the content's settings stay.
    std::ofstream(data / "ads.toml") << "[network]\nfill_rate = 0\nfailure_rate = -1\n";
    s = AdsSettingsFile::load_layered(content.string(), data.string(), problems);
    EXPECT_NE(problems.find((data / "ads.toml").string() + ":3: field 'network.failure_rate'"),
              std::string::npos)
        << problems;
    EXPECT_EQ(s.fill_rate, 0.5f);
    // A broken content file: the built-in defaults stay, which make ads load.
    std::ofstream(content / "ads.toml") << "[network]\nseed = -4\n";
    fs::remove(data / "ads.toml");
    // The string still holds the broken override's message; emptied, it can match below only
    // through the content file's own error.
    problems.clear();
    s = AdsSettingsFile::load_layered(content.string(), "", problems);
    EXPECT_NE(problems.find("ads.toml:2: field 'network.seed'"), std::string::npos) << problems;
    EXPECT_EQ(s.fill_rate, 1);
    fs::remove_all(pattern);
}

TEST(AdsSettingsFile, AFifoInTheDataDirectoryIsRefusedByNameWithoutWaiting) {
    std::string pattern = (fs::temp_directory_path() / "skv_ads_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    fs::path content = fs::path(pattern) / "content", data = fs::path(pattern) / "data";
    fs::create_directories(content);
    fs::create_directories(data);
    std::ofstream(content / "ads.toml") << "[network]\nload_seconds = 4\n";
    const fs::path fifo = data / "ads.toml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string problems;
    AdsSettings s;
    // Opening a FIFO for reading normally blocks until a writer opens it, and there is none here,
    // so a plain open of the override would hang the load.
    EXPECT_TRUE(test::returns_in_time(fifo.string(), [&] {
        s = AdsSettingsFile::load_layered(content.string(), data.string(), problems);
    }));
    EXPECT_EQ(problems, fifo.string() +
                            ": expected a regular file; it is not read, the ad settings read "
                            "before stay");
    EXPECT_EQ(s.load_seconds, 4);
    fs::remove_all(pattern);
}

}  // namespace
}  // namespace skv
