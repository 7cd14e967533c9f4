/*
 * Runs resolve_data_dir against a real directory tree and checks both the path it returns and the
 * text it leaves in the error string. The inputs are the override argument and two environment
 * variables, so the fixture gives each test its own temporary root and points HOME inside it. The
 * environment belongs to the whole process, so these tests must not run in parallel threads.
 */
#include "platform/data_dir.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace skv {
namespace {

namespace fs = std::filesystem;

// A temporary home, with HOME and XDG_DATA_HOME put back afterwards.
class DataDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_home_ = get("HOME");
        saved_xdg_ = get("XDG_DATA_HOME");
        // mkdtemp overwrites the six X characters in place, so it needs a writable string of its
        // own.
        std::string tmpl = (fs::temp_directory_path() / "skv-data-XXXXXX").string();
        root_ = ::mkdtemp(tmpl.data());
        ::setenv("HOME", (root_ + "/home").c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override {
        put("HOME", saved_home_);
        put("XDG_DATA_HOME", saved_xdg_);
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Copies the value, because a later setenv may invalidate the pointer from getenv. An unset
    // variable gives nullopt, which put() turns back into unset, not into an empty value.
    static std::optional<std::string> get(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void put(const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::string root_;
    std::optional<std::string> saved_home_, saved_xdg_;
};

TEST_F(DataDirTest, ResolvesAndCreatesTheDirectory) {
    struct Case {
        const char* name;
        const char* xdg;  // null: unset
        std::string override_dir;
        std::string expected;
    };
    // Rows share one root and nothing is deleted between them. The first row therefore has to
    // create the whole chain, starting with the home directory that SetUp only named.
    const Case cases[] = {
        {"xdg unset", nullptr, "", root_ + "/home/.local/share/skarvello"},
        {"xdg empty", "", "", root_ + "/home/.local/share/skarvello"},
        {"xdg relative is ignored", "relative/data", "", root_ + "/home/.local/share/skarvello"},
        {"xdg set", "XDG", "", root_ + "/xdg/skarvello"},
        {"override wins", "XDG", root_ + "/chosen/deep/dir", root_ + "/chosen/deep/dir"},
        {"override trailing slash", nullptr, root_ + "/slash/", root_ + "/slash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text "XDG" is a marker for root_ + "/xdg"; other non-null values, the empty one
        // included, are set as they stand.
        if (!c.xdg)
            ::unsetenv("XDG_DATA_HOME");
        else if (std::string(c.xdg) == "XDG")
            ::setenv("XDG_DATA_HOME", (root_ + "/xdg").c_str(), 1);
        else
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        std::string error;
        EXPECT_EQ(resolve_data_dir(c.override_dir, &error), c.expected);
        EXPECT_EQ(error, "");
        EXPECT_TRUE(fs::is_directory(c.expected));
        // A second call finds the directory in place.
        EXPECT_EQ(resolve_data_dir(c.override_dir, &error), c.expected);
    }
    // A relative value would have been created under the working directory, so its absence shows
    // it was ignored.
    EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(DataDirTest, ReportsADirectoryThatCannotBeCreated) {
    const std::string file = root_ + "/plain_file";
    std::ofstream(file) << "x";
    std::string error;
    EXPECT_EQ(resolve_data_dir(file + "/data", &error), "");
    // The blocking path is named separately only when it differs from the requested one: for
    // plain_file/data the message adds "(at .../plain_file)", for plain_file itself it does not.
    EXPECT_EQ(error, "cannot create the data directory " + file + "/data (at " + file +
                         "): Not a directory");
    EXPECT_EQ(resolve_data_dir(file, &error), "");
    EXPECT_EQ(error, "cannot create the data directory " + file + ": Not a directory");
}

TEST_F(DataDirTest, WithoutHomeOrXdgTheAccountsHomeIsUsed) {
    ::unsetenv("HOME");
    std::string error;
    std::string dir = resolve_data_dir("", &error);
    // The account's home from the password database, when it has one.
    if (dir.empty()) {
        EXPECT_NE(error, "");
    } else {
        const std::string tail = "/.local/share/skarvello";
        // The size test must come first, since the unsigned subtraction would wrap for a shorter
        // path.
        EXPECT_TRUE(dir.size() > tail.size() &&
                    dir.compare(dir.size() - tail.size(), tail.size(), tail) == 0)
            << dir;
    }
}

}  // namespace
}  // namespace skv
