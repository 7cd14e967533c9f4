// The layouts and clip files read before a run and shared by its worlds.

#include "formats/content_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "common/world.hpp"
#include "formats/ui_screens.hpp"

namespace skv {
namespace {

namespace fs = std::filesystem;

struct TempContent {
    fs::path dir = fs::temp_directory_path() / ("skv_content_" + std::to_string(::getpid()));
    TempContent() {
        fs::create_directories(dir / "ui");
        fs::create_directories(dir / "clips");
    }
    ~TempContent() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
    }
};

constexpr const char* kClip =
    "[[clip]]\nname = \"nod\"\nlength = 1\n[[clip.track]]\npath = \"head\"\n"
    "property = \"position\"\nkeys = [{ t = 0, v = [0, 0, 0] }, { t = 1, v = [0, 1, 0] }]\n";

TEST(ContentFiles, LayoutsAndClipsReadBeforeTheRunServeItsWorldsWithoutTheDisk) {
    TempContent c;
    c.write("ui/hud.toml", "[[element]]\nname = \"x\"\n");
    c.write("clips/nod.toml", kClip);
    c.write("clips/broken.toml", "[[clip]]\nname = 3\n");
    std::string error;
    auto files = ContentFiles::read(c.dir.string(), error);
    ASSERT_NE(files, nullptr) << error;
    // Once read, the files are not needed: every world of the run gets them from the shelf.
    fs::remove_all(c.dir / "ui");
    fs::remove_all(c.dir / "clips");

    World w;
    UiScreens& screens = w.statics<UiScreens>();
    screens.content_dir = c.dir.string();
    screens.preread = files;
    std::shared_ptr<const UiLayout> hud = screens.get("hud", error);
    ASSERT_NE(hud, nullptr) << error;
    EXPECT_EQ(hud, files->layout_at((c.dir / "ui" / "hud.toml").string())->layout);

    // The same file by another spelling of its path.
    ClipFileLoad nod = ContentFiles::clip_file(w, c.dir.string() + "/./clips/nod.toml");
    ASSERT_TRUE(nod.ok()) << nod.error;
    ASSERT_EQ(nod.clips.size(), 1u);
    EXPECT_EQ(nod.clips[0]->name, "nod");
    // A bad clip file is kept with its problem for its user to report, as a read at use would.
    ClipFileLoad broken = ContentFiles::clip_file(w, (c.dir / "clips" / "broken.toml").string());
    EXPECT_FALSE(broken.ok());
    EXPECT_NE(broken.error.find("broken.toml"), std::string::npos) << broken.error;
    // A file not read before the run is looked for on the disk.
    ClipFileLoad gone = ContentFiles::clip_file(w, (c.dir / "clips" / "gone.toml").string());
    EXPECT_FALSE(gone.ok());
    EXPECT_NE(gone.error.find("gone.toml"), std::string::npos) << gone.error;
}

TEST(ContentFiles, RefusesWhatTheStartCheckOfTheLayoutsRefuses) {
    struct Case {
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {"ui/b_bad.toml", "[[element]]\nname = \"x\"\nsize = \"big\"\n"},
        {nullptr, nullptr},  // no ui folder at all
    };
    for (const Case& k : cases) {
        TempContent c;
        if (k.file)
            c.write(k.file, k.text);
        else
            fs::remove_all(c.dir / "ui");
        std::string checked, read;
        EXPECT_FALSE(UiScreens::check_all(c.dir.string(), checked));
        EXPECT_EQ(ContentFiles::read(c.dir.string(), read), nullptr);
        EXPECT_EQ(read, checked);
        EXPECT_FALSE(read.empty());
    }
}

TEST(ContentFiles, TheGamesOwnContentIsReadWhole) {
    std::string error;
    auto files = ContentFiles::read(SKV_CONTENT_DIR, error);
    ASSERT_NE(files, nullptr) << error;
    for (const auto& e : fs::directory_iterator(fs::path(SKV_CONTENT_DIR) / "clips")) {
        const ClipFileLoad* load = files->clips_at(e.path().string());
        ASSERT_NE(load, nullptr) << e.path();
        EXPECT_TRUE(load->ok()) << load->error;
    }
    EXPECT_NE(files->layout_at((fs::path(SKV_CONTENT_DIR) / "ui" / "race_hud.toml").string()),
              nullptr);
}

}  // namespace
}  // namespace skv
