/*
 * Loads the shipped levels, has LevelPreview draw a map of each, and reads single pixels back to
 * check the drawing. LevelPreview::to_pixel gives the spot for a waypoint and the pixel helper
 * turns the bytes there into a colour from 0 to 1. Maps already checked are kept, so a later one
 * can be compared with them.
 */
#include "scenes/level_preview.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/scene_catalog.hpp"

namespace skv {
namespace {

Color pixel(const TextureData& t, LevelPreview::Pixel p) {
    // Rows follow one another with four bytes a pixel: in a map 256 wide, pixel (3, 2) starts at
    // byte (2 * 256 + 3) * 4 = 2060.
    const uint8_t* q = &t.rgba[size_t(p.y * t.width + p.x) * 4];
    return {float(q[0]) / 255.0f, float(q[1]) / 255.0f, float(q[2]) / 255.0f, float(q[3]) / 255.0f};
}

// Each level's map shows its own track: road under its waypoints, the start marked, and no
// two maps alike.
TEST(LevelPreview, TheMapIsDrawnFromTheLevelsOwnTrack) {
    LevelList levels;
    std::string error;
    ASSERT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
    std::vector<TextureRef> maps;
    for (const auto& l : levels) {
        SCOPED_TRACE(l->path);
        TextureRef t = LevelPreview::draw(*l);
        ASSERT_EQ(t->width, LevelPreview::kSize);
        ASSERT_EQ(t->rgba.size(), size_t(t->width * t->height) * 4);
        int on_road = 0;
        // Starts at 1 because the start mark covers waypoint 0, which is sampled on its own below.
        for (size_t i = 1; i < l->waypoints.size(); ++i) {
            LevelPreview::Pixel p = LevelPreview::to_pixel(*l, l->waypoints[i].position);
            ASSERT_GE(p.x, 0);
            ASSERT_LT(p.x, t->width);
            ASSERT_GE(p.y, 0);
            ASSERT_LT(p.y, t->height);
            on_road += pixel(*t, p).g > 0.28f;  // asphalt or its centre line, not the ground
        }
        EXPECT_EQ(on_road, int(l->waypoints.size()) - 1);
        LevelPreview::Pixel s = LevelPreview::to_pixel(*l, l->waypoints[0].position);
        EXPECT_LT(pixel(*t, s).r, 0.2f) << "the start's dot";
        EXPECT_GT(pixel(*t, {s.x + 6, s.y}).r, 0.9f) << "the start's ring";
        for (const TextureRef& other : maps) EXPECT_NE(other->rgba, t->rgba);
        maps.push_back(t);
    }
}

}  // namespace
}  // namespace skv
