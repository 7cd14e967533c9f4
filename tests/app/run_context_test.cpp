// A run's set-up: the world gets the store and the ad network chosen, loses them at the end,
// and the files a run writes are closed by their owners, saying whether all was written.

#include "app/run_context.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>

#include "app/command_line.hpp"
#include "common/ad_provider.hpp"
#include "platform/sqlite_store.hpp"
#include "scenes/house_ad_provider.hpp"
#include "session/replay_store.hpp"

namespace skv {
namespace {

namespace fs = std::filesystem;

// A stream read back as text.
std::string text_of(std::FILE* f) {
    // The stream was last written to, so it has to be flushed and repositioned before it can be
    // read.
    std::fflush(f);
    std::rewind(f);
    std::string s;
    char b[1024];
    for (size_t n; (n = std::fread(b, 1, sizeof b, f)) > 0;) s.append(b, n);
    return s;
}

// Gives each test its own empty folder and error stream. Runs are locals of the test bodies, so
// they are gone before TearDown closes the stream they were given.
class RunContextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "skv_run_XXXXXX").string();
        // mkdtemp fills in the X's in place, so the folder's name is read back from the pattern
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        err = std::tmpfile();
        ASSERT_NE(err, nullptr);
    }
    void TearDown() override {
        // TearDown runs even when an assertion in SetUp failed, so the stream may still be null.
        if (err) std::fclose(err);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    std::FILE* err = nullptr;
};

TEST_F(RunContextTest, TheWorldHasTheStoreAndAdsUntilTheRunEnds) {
    RunContext run(err);
    run.use_values().set_int("Score", 40);
    // Here the ads exist before the world, so make_world has to install them; the next test takes
    // the opposite order.
    run.make_ads(CommandLine{}, "");
    World& world = run.make_world(7);
    EXPECT_EQ(world.store().get_int("Score", 0), 40);
    EXPECT_EQ(world.statics<AdServices>().provider, run.ads());
    ASSERT_NE(run.ads(), nullptr);
    run.finish();
    // The world can still be read after finish(), but no longer points at the run's provider.
    EXPECT_EQ(world.statics<AdServices>().provider, nullptr);
    EXPECT_EQ(text_of(err), "");
}

TEST_F(RunContextTest, AdsMadeAfterTheWorldAreInstalledInIt) {
    RunContext run(err);
    World& world = run.make_world(1);
    EXPECT_EQ(world.statics<AdServices>().provider, nullptr);
    run.make_ads(CommandLine{}, "");
    EXPECT_EQ(world.statics<AdServices>().provider, run.ads());
}

TEST_F(RunContextTest, ARecordingNotesTheValuesTheRunFoundThroughTheStoreChosen) {
    RunContext run(err);
    run.use_values().set_int("Score", 12);
    // Called after the store is chosen and before the world is made, so the world's reads and
    // writes pass through the recording. The read notes 12; the later write of 20 reaches the
    // store underneath but leaves the note at 12.
    run.record_values();
    World& world = run.make_world(1);
    EXPECT_EQ(world.store().get_int("Score", 0), 12);
    world.store().set_int("Score", 20);
    ASSERT_NE(run.recorded(), nullptr);
    ASSERT_EQ(run.recorded()->found().size(), 1u);
    EXPECT_EQ(run.recorded()->found()[0].key, "Score");
    EXPECT_EQ(std::get<int32_t>(run.recorded()->found()[0].value), 12);  // as found
    EXPECT_EQ(run.use_values().get_int("Score", 0), 20);                 // written through
}

TEST_F(RunContextTest, TheSavedFileKeepsWhatTheRunWroteOnceItEnds) {
    {
        // The inner scope destroys the first run before the second opens the same folder, so 77
        // can come only from what was saved there.
        RunContext run(err);
        run.open_saved(dir.string());
        World& world = run.make_world(1);
        ASSERT_EQ(&world.store(), static_cast<SavedStore*>(run.saved()));
        world.store().set_int("Score", 77);
        run.finish();
        run.finish();  // once only
    }
    {
        RunContext run(err);
        run.open_saved(dir.string());
        EXPECT_EQ(run.store()->get_int("Score", 0), 77);
        EXPECT_TRUE(run.take_opening().empty());
    }
    EXPECT_EQ(text_of(err), "");
}

TEST(RunFile, ClosingSaysWhetherEverythingWasWritten) {
    RunFile none;
    EXPECT_TRUE(none.close());
    RunFile lost;
    // Writes to this device fail for lack of space, where it exists. The failure may surface in
    // fwrite or in the final flush, and close() must report it either way and still let go of the
    // stream.
    if (lost.open("/dev/full")) {
        std::string block(1 << 16, 'x');
        std::fwrite(block.data(), 1, block.size(), lost.get());
        EXPECT_FALSE(lost.close());
        EXPECT_EQ(lost.get(), nullptr);
    }
    RunFile nowhere;
    EXPECT_FALSE(nowhere.open("/nonexistent-folder/trace.csv"));
}

}  // namespace
}  // namespace skv
