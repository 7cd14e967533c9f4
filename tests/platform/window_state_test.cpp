// The window's remembered size and fullscreen state: the file, and the size that fits.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/run_within.hpp"
#include "platform/window_state.hpp"

namespace skv {
namespace {

TEST(WindowState, FitsTheUsableAreaInItsShape) {
    struct Case {
        int usable_w, usable_h, wanted_w, wanted_h, w, h;
    };
    const Case cases[] = {
        {1920, 1050, 0, 0, 1280, 720},       // the usual size fits
        {1366, 738, 0, 0, 1181, 664},        // a small laptop: nine tenths, same shape
        {1080, 1880, 0, 0, 720, 1280},       // a portrait display gets a portrait window
        {600, 1000, 0, 0, 506, 900},         // a small portrait one
        {1920, 1050, 800, 600, 800, 600},    // a remembered size that fits stays
        {1366, 738, 1920, 1080, 1366, 738},  // one that does not is shrunk to the area
        {100, 100, 0, 0, 200, 200},          // never below the smallest window
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        WindowState::fit(c.usable_w, c.usable_h, c.wanted_w, c.wanted_h, w, h);
        EXPECT_EQ(w, c.w) << c.usable_w << "x" << c.usable_h;
        EXPECT_EQ(h, c.h) << c.usable_w << "x" << c.usable_h;
    }
}

class WindowStateFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("skv-window-state-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        path = (dir / WindowState::file_name).string();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::string path;
};

TEST_F(WindowStateFile, SavesAndLoadsAndAMissingFileIsNoError) {
    WindowState s;
    std::string message;
    EXPECT_TRUE(WindowState::load(path, s, message));
    EXPECT_FALSE(s.has_size());
    s.width = 1024;
    s.height = 1366;
    s.fullscreen = true;
    ASSERT_TRUE(s.save(path, message)) << message;
    WindowState back;
    ASSERT_TRUE(WindowState::load(path, back, message)) << message;
    EXPECT_EQ(back.width, 1024);
    EXPECT_EQ(back.height, 1366);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST_F(WindowStateFile, ADamagedFileIsRefusedWithItsPlaceAndLeavesTheStateAlone) {
    struct Case {
        const char* text;
        const char* message;  // after the path
    };
    const Case cases[] = {
        {"width = 800\nheight = 600\nfullscreen = 1\n",
         ":3: field 'fullscreen': expected true or false"},
        {"width = 80\nheight = 600\n", ":1: field 'width': expected an integer from 200 to 16384"},
        {"width = 800.5\nheight = 600\n", ":1: field 'width': expected an integer"},
        {"height = 600\n", ": field 'width': expected both width and height"},
        {"size = [800, 600]\n", ":1: field 'size': expected one of width, height, fullscreen"},
        {"width = \n", ":1: "},
        {"\xff\xfe garbage", ":1: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(path, std::ios::binary) << c.text;
        WindowState s;
        s.width = 640;
        s.height = 480;
        std::string message;
        EXPECT_FALSE(WindowState::load(path, s, message));
        EXPECT_EQ(message.rfind(path + c.message, 0), 0u) << message;
        EXPECT_EQ(s.width, 640);
        EXPECT_EQ(s.height, 480);
    }
    // A file far larger than any window state is not read.
    std::ofstream(path, std::ios::binary)
        << std::string(size_t(WindowState::kMaxFileBytes) + 1, '#');
    WindowState s;
    std::string message;
    EXPECT_FALSE(WindowState::load(path, s, message));
    EXPECT_NE(message.find("at most"), std::string::npos);
}

TEST_F(WindowStateFile, ASaveThatCannotBeWrittenSaysSo) {
    WindowState s;
    s.width = 800;
    s.height = 600;
    std::string error;
    EXPECT_FALSE(s.save((dir / "missing" / WindowState::file_name).string(), error));
    EXPECT_NE(error.find("cannot save"), std::string::npos) << error;
}

// A FIFO or a folder in place of the file is not waited on: loading says which file it is. One
// where an older save kept its new file holds nothing up: the save writes its own temporary.
TEST_F(WindowStateFile, AFileThatIsNotARegularFileIsRefusedNotWaitedOn) {
    struct Case {
        const char* what;
        bool fifo;   // else a folder
        bool saved;  // the save's new file, else the file itself
    };
    const Case cases[] = {{"a FIFO", true, false},
                          {"a folder", false, false},
                          {"a FIFO", true, true},
                          {"a folder", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.saved ? " as the new file" : " as the file"));
        const std::string odd = c.saved ? path + ".new" : path;
        if (c.fifo)
            ASSERT_EQ(::mkfifo(odd.c_str(), 0600), 0);
        else
            ASSERT_TRUE(std::filesystem::create_directory(odd));
        std::optional<std::string> said = test::run_within(std::chrono::seconds(10), [&] {
            std::string message;
            WindowState s;
            s.width = 800;
            s.height = 600;
            bool ok = c.saved ? s.save(path, message) : WindowState::load(path, s, message);
            return ok ? std::string("ok") : message;
        });
        ASSERT_TRUE(said.has_value()) << "waited on " << odd;
        if (c.saved)
            EXPECT_EQ(*said, "ok");
        else
            EXPECT_NE(said->find(odd + ": expected a regular file"), std::string::npos) << *said;
        std::filesystem::remove(odd);
    }
}

}  // namespace
}  // namespace skv
