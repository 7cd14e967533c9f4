// Draws a small scene through the real window, OpenGL and PNG path and looks at the picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/window_app.hpp"
#include "platform_support/render_test_support.hpp"

namespace skv {
namespace {

class RenderScreenshot : public ::testing::TestWithParam<std::pair<int, int>> {
  protected:
    void SetUp() override {
        std::string why;
        if (!test::ensure_display(why)) GTEST_SKIP() << "no display: " << why;
        ASSERT_TRUE(WindowApp::display_available());
    }
};

TEST_P(RenderScreenshot, ShowsRoadBikeAndUi) {
    const auto [width, height] = GetParam();
    World world;
    test::build_test_scene(world);
    WindowConfig cfg;
    cfg.width = width;
    cfg.height = height;
    cfg.vsync = false;
    cfg.screenshot_frames = 3;
    cfg.screenshot_path =
        test::temp_png("render-" + std::to_string(width) + "x" + std::to_string(height));
    WindowApp app;
    ASSERT_EQ(app.run(world, cfg), 0);
    EXPECT_EQ(app.frames(), 3);

    test::Picture pic;
    ASSERT_TRUE(pic.load(cfg.screenshot_path)) << cfg.screenshot_path;
    if (!std::getenv("SKV_KEEP_PICTURES")) std::filesystem::remove(cfg.screenshot_path);
    ASSERT_EQ(pic.width, width);
    ASSERT_EQ(pic.height, height);
    EXPECT_GT(pic.distinct_colours(), 100);

    // The road fills the bottom middle; the sky the top corners.
    int band = int(0.2f * float(width) * 0.1f * float(height));
    EXPECT_GT(pic.count(0.4f, 0.85f, 0.6f, 0.95f, test::is_asphalt), band * 6 / 10);
    EXPECT_GT(pic.count(0.0f, 0.16f, 0.1f, 0.25f, test::is_sky), 0);
    // The bike is straight ahead, a little below the centre.
    int bike = pic.count(0.4f, 0.35f, 0.6f, 0.75f, test::is_bike_red);
    EXPECT_GT(bike, 200);
    EXPECT_EQ(pic.count(0.0f, 0.0f, 0.3f, 1.0f, test::is_bike_red), 0);
    // The marker stands on the right (left-handed: x is right), never on the left.
    EXPECT_GT(pic.count(0.5f, 0.2f, 1.0f, 0.8f, test::is_marker_blue), 50);
    EXPECT_EQ(pic.count(0.0f, 0.0f, 0.5f, 1.0f, test::is_marker_blue), 0);
    // The title is white text at the top, centred.
    EXPECT_GT(pic.count(0.0f, 0.0f, 1.0f, 0.15f, test::is_white), 300);
    EXPECT_GT(pic.count(0.3f, 0.0f, 0.7f, 0.15f, test::is_white),
              pic.count(0.0f, 0.0f, 0.3f, 0.15f, test::is_white));
    // The bar, half filled from the left, sits in the bottom left corner.
    float scale = 1;  // the canvas matches width and height half way
    {
        float lw = std::log2(float(width) / 1280.0f), lh = std::log2(float(height) / 720.0f);
        scale = std::exp2((lw + lh) * 0.5f);
    }
    auto bar_px = [&, h = height](float ref_x, float ref_y) {
        return pic.at(int(ref_x * scale), h - 1 - int(ref_y * scale));
    };
    EXPECT_TRUE(test::is_bar_green(bar_px(30, 40)));
    EXPECT_TRUE(test::is_bar_green(bar_px(210, 40)));
    EXPECT_FALSE(test::is_bar_green(bar_px(250, 40)));
    EXPECT_FALSE(test::is_bar_green(bar_px(400, 40)));
}

std::string size_name(const ::testing::TestParamInfo<std::pair<int, int>>& p) {
    return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RenderScreenshot,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}), size_name);

// The test scene at 1280 x 720 with its 3D pass at a render scale.
test::Picture shot_at_scale(float render_scale) {
    World world;
    test::build_test_scene(world);
    WindowConfig cfg;
    cfg.vsync = false;
    cfg.screenshot_frames = 3;
    cfg.render_scale = render_scale;
    cfg.screenshot_path = test::temp_png("render-scale-" + std::to_string(int(render_scale * 100)));
    WindowApp app;
    EXPECT_EQ(app.run(world, cfg), 0);
    test::Picture pic;
    EXPECT_TRUE(pic.load(cfg.screenshot_path)) << cfg.screenshot_path;
    if (!std::getenv("SKV_KEEP_PICTURES")) std::filesystem::remove(cfg.screenshot_path);
    return pic;
}

// Share of the 2 x 2 blocks of a band of rows (fractions from the top) whose four pixels are
// one colour.
double uniform_blocks(const test::Picture& p, float y0, float y1) {
    int blocks = 0, uniform = 0;
    for (int y = int(y0 * float(p.height)) & ~1; y + 1 < int(y1 * float(p.height)); y += 2)
        for (int x = 0; x + 1 < p.width; x += 2, ++blocks) {
            const uint8_t* a = p.at(x, y);
            bool same = true;
            for (const uint8_t* b : {p.at(x + 1, y), p.at(x, y + 1), p.at(x + 1, y + 1)})
                same = same && a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
            uniform += same ? 1 : 0;
        }
    return double(uniform) / double(std::max(blocks, 1));
}

TEST_F(RenderScreenshot, HalfScaleDrawsTheSceneSmallAndTheUiSharp) {
    const test::Picture full = shot_at_scale(1), half = shot_at_scale(0.5f);
    ASSERT_EQ(full.width, 1280);
    ASSERT_EQ(half.width, 1280);
    ASSERT_EQ(half.height, 720);
    // The 3D part (between the title and the bar) is made of 2 x 2 pixel blocks at half
    // scale, and is not at full scale.
    const double blocks_full = uniform_blocks(full, 0.2f, 0.85f);
    const double blocks_half = uniform_blocks(half, 0.2f, 0.85f);
    EXPECT_GT(blocks_half, 0.999);
    EXPECT_LT(blocks_full, 0.9);
    // Still the same scene: road, bike and marker where they were.
    EXPECT_GT(half.count(0.4f, 0.35f, 0.6f, 0.75f, test::is_bike_red), 200);
    EXPECT_GT(half.count(0.5f, 0.2f, 1.0f, 0.8f, test::is_marker_blue), 50);
    EXPECT_EQ(half.count(0.0f, 0.0f, 0.3f, 1.0f, test::is_bike_red), 0);
    // The UI is drawn at full size: the title's white pixels are the same ones, and the bar
    // (opaque) matches pixel for pixel.
    int white_full = 0, white_both = 0;
    for (int y = 0; y < int(0.15f * 720); ++y)
        for (int x = 0; x < 1280; ++x)
            if (test::is_white(full.at(x, y))) {
                ++white_full;
                white_both += test::is_white(half.at(x, y)) ? 1 : 0;
            }
    EXPECT_GT(white_full, 300);
    EXPECT_GE(white_both, white_full * 98 / 100);
    EXPECT_LE(half.count(0.0f, 0.0f, 1.0f, 0.15f, test::is_white), white_full * 102 / 100);
    EXPECT_LT(uniform_blocks(half, 0.0f, 0.12f), blocks_half);  // text edges are not blocky
    for (int y = 720 - 58; y < 720 - 22; ++y)
        for (int x = 22; x < 218; ++x)
            ASSERT_EQ(0, std::memcmp(full.at(x, y), half.at(x, y), 3)) << x << "," << y;
}

TEST(RenderDisplay, UnreachableDisplayIsReportedNotFatal) {
    const char* old = std::getenv("DISPLAY");
    std::string saved = old ? old : "";
    setenv("DISPLAY", ":987", 1);  // nothing listens there
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    std::string saved_wl = wl ? wl : "";
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(WindowApp::display_available());
    World world;
    WindowConfig cfg;
    cfg.screenshot_frames = 1;
    EXPECT_NE(WindowApp().run(world, cfg), 0);
    unsetenv("DISPLAY");
    EXPECT_FALSE(WindowApp::display_available());
    if (old) setenv("DISPLAY", saved.c_str(), 1);
    if (wl) setenv("WAYLAND_DISPLAY", saved_wl.c_str(), 1);
}

}  // namespace
}  // namespace skv
