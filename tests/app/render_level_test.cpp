// Screenshots the first race through the game program itself and looks for road and bike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform_support/render_test_support.hpp"

namespace skv {
namespace {

// Saturated colour: neither asphalt, paint, grass nor sky (the bike and its rider).
bool is_vivid(const uint8_t* p) {
    int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
    bool grass = p[1] > p[0] && p[1] > p[2];
    bool sky = p[2] > p[0] && p[2] > p[1] && p[2] > 200;
    return hi - lo > 70 && !grass && !sky;
}

TEST(RenderLevel, FirstRaceShowsRoadAndBike) {
    std::string why;
    if (!test::ensure_display(why)) GTEST_SKIP() << "no display: " << why;
    const std::string png = test::temp_png("level1");
    const std::filesystem::path data = std::filesystem::path(png).replace_extension(".data");
    std::filesystem::create_directories(data);
    std::string cmd = std::string("'") + SKV_GAME_EXE +
                      "' --level 1 --render-scale 1 --screenshot '" + png +
                      "' --frames 1200 --data-dir '" + data.string() + "'";
    int rc = std::system(cmd.c_str());
    std::filesystem::remove_all(data);
    ASSERT_EQ(rc, 0) << cmd;
    test::Picture pic;
    ASSERT_TRUE(pic.load(png)) << png;
    if (!std::getenv("SKV_KEEP_PICTURES")) std::filesystem::remove(png);
    EXPECT_EQ(pic.width, 1280);
    EXPECT_EQ(pic.height, 720);
    EXPECT_GT(pic.distinct_colours(), 200);
    // Road under the bike, from the bottom of the screen up to it.
    int band = int(0.1f * 1280 * 0.1f * 720);
    EXPECT_GT(pic.count(0.45f, 0.85f, 0.55f, 0.95f, test::is_asphalt), band / 2);
    // The bike rides in the middle of the picture, ahead of the camera.
    int bike = pic.count(0.4f, 0.4f, 0.6f, 0.8f, is_vivid);
    EXPECT_GT(bike, 1000);
}

}  // namespace
}  // namespace skv
