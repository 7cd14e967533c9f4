// A run with the models laid over its objects is the run without them: the same summary,
// events and trace, byte for byte (the window draws them; headless runs read none).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "art/model_set.hpp"
#include "common/world.hpp"
#include "formats/input_script.hpp"
#include "formats/model_file.hpp"
#include "scenes/scene_catalog.hpp"
#include "session/race_simulation.hpp"

namespace skv {
namespace {

// Plays level 1 twice with the same seed and input script, once with the model shelf left as it is
// and once with it filled, then compares what the two runs wrote. A run writes its events and
// trace to temporary files, which are read back into strings and closed, so each file can be read
// this way only once.
std::string contents(std::FILE* f) {
    std::string out;
    std::rewind(f);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
    return out;
}

struct Written {
    std::string summary, events, trace;
};

Written run_level(const LevelList& levels, const InputScript& input, bool models) {
    World world(7);
    if (models) {
        std::vector<std::string> warnings;
        // The shelf belongs to this World and is filled before the run starts, so the models are
        // there from its first frame.
        world.statics<ModelShelf>().models = ModelFile::load_all(SKV_CONTENT_DIR, warnings);
        EXPECT_TRUE(warnings.empty());
    }
    SimulationOptions o;
    o.level = 1;
    o.seconds = 110;
    o.seed = 7;
    o.input = &input;
    o.trace = std::tmpfile();
    o.events = std::tmpfile();
    SimulationSummary s;
    std::string error;
    EXPECT_TRUE(RaceSimulation::run_in(world, levels, o, s, error)) << error;
    // The real time a run takes varies from one run to the next; left in, it would make equal runs
    // compare unequal.
    s.wall_seconds = 0;
    return {s.to_json(), contents(o.events), contents(o.trace)};
}

TEST(ModelRun, TheModelsChangeNothingARunWrites) {
    LevelList levels;
    std::string error;
    ASSERT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
    InputScript input;
    const auto file =
        std::filesystem::path(SKV_CONTENT_DIR).parent_path() / "tests/data/level1_finish.txt";
    ASSERT_TRUE(InputScript::load(file.string(), input, error)) << error;
    Written plain = run_level(levels, input, false), dressed = run_level(levels, input, true);
    EXPECT_NE(plain.summary.find("\"outcome\""), std::string::npos) << plain.summary;
    // Two empty traces would also compare equal, so the plain run must first prove that it wrote
    // something.
    EXPECT_GT(plain.trace.size(), 1000u);
    EXPECT_EQ(plain.summary, dressed.summary);
    EXPECT_EQ(plain.events, dressed.events);
    EXPECT_EQ(plain.trace, dressed.trace);
}

}  // namespace
}  // namespace skv
