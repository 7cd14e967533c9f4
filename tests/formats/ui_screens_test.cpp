// The layouts of a content folder: read once per world, all checked at start.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "formats/ui_screens.hpp"

namespace skv {
namespace {

namespace fs = std::filesystem;

// The process id in the folder name keeps test processes that run side by side out of each other's
// files. The destructor passes an error_code so that a failed removal cannot throw while the test
// unwinds.
struct TempContent {
    fs::path dir = fs::temp_directory_path() / ("skv_ui_" + std::to_string(::getpid()));
    TempContent() { fs::create_directories(dir / "ui"); }
    ~TempContent() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test reads it back.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / "ui" / name) << text;
    }
};

TEST(UiScreens, TheGamesLayoutsAreGood) {
    std::string error;
    EXPECT_TRUE(UiScreens::check_all(SKV_CONTENT_DIR, error)) << error;
    UiScreens screens;
    screens.content_dir = SKV_CONTENT_DIR;
    auto hud = screens.get("race_hud", error);
    ASSERT_NE(hud, nullptr) << error;
    EXPECT_EQ(screens.get("race_hud", error), hud);  // read once
}

TEST(UiScreens, ABadOrMissingLayoutIsReportedWithItsPath) {
    TempContent c;
    c.write("a_good.toml", "[[element]]\nname = \"x\"\n");
    // The wrong value stands on the third line of this text, which is where the ":3:" in the
    // expected message comes from. The good file sorts before it and must add nothing to the
    // error, since the whole string is compared.
    c.write("b_bad.toml", "[[element]]\nname = \"x\"\nsize = \"big\"\n");
    std::string error;
    EXPECT_FALSE(UiScreens::check_all(c.dir.string(), error));
    EXPECT_EQ(error, (c.dir / "ui" / "b_bad.toml").string() +
                         ":3: field 'x.size': expected a list of 2 numbers from 0 to 10000");

    UiScreens screens;
    screens.content_dir = c.dir.string();
    EXPECT_NE(screens.get("a_good", error), nullptr);
    EXPECT_EQ(screens.get("b_bad", error), nullptr);
    EXPECT_NE(error.find("b_bad.toml:3"), std::string::npos);
    EXPECT_EQ(screens.get("gone", error), nullptr);
    EXPECT_NE(error.find("gone.toml: no such file"), std::string::npos) << error;
}

}  // namespace
}  // namespace skv
