/*
 * Samples single texels of the generated road texture at known distances across the road. Two
 * rows, one through a dash and one through a gap, tell dashed lines from solid ones. Only the
 * first colour byte is read, high for paint and low for asphalt.
 */
#include "art/road_texture.hpp"

#include <gtest/gtest.h>

namespace skv {
namespace {

const uint8_t* pixel(const TextureData& t, int x, int y) {
    return &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
}

TEST(RoadTexture, HasDashedLaneLinesSolidEdgeLinesAndDarkLanes) {
    TextureRef t = make_road_texture(256);
    ASSERT_EQ(t->width, 256);
    ASSERT_EQ(t->rgba.size(), 256u * 256 * 4);
    // Maps an offset from the road's middle, -22 to 22, to a column: -7.25 gives 14.75 / 44 * 256
    // = 85.8, so column 85.
    auto bright = [&](float across, int y) {
        int x = int((across + 22) / 44 * 256);
        return pixel(*t, x, y)[0] > 200;
    };
    const int dash_row = 10, gap_row = 200;
    for (float lane_line : {-7.25f, 7.25f}) {
        EXPECT_TRUE(bright(lane_line, dash_row));
        EXPECT_FALSE(bright(lane_line, gap_row));  // dashed
    }
    for (float edge : {-20.5f, 20.5f}) {
        EXPECT_TRUE(bright(edge, dash_row));
        EXPECT_TRUE(bright(edge, gap_row));  // solid
    }
    // The lanes themselves are dark asphalt.
    for (float lane : {-14.5f, 0.0f, 14.5f})
        for (int y : {dash_row, gap_row})
            EXPECT_LT(pixel(*t, int((lane + 22) / 44 * 256), y)[0], 90);
}

TEST(RoadTexture, IsAtLeast32PixelsAndTheSameEveryTime) {
    EXPECT_EQ(make_road_texture(4)->width, 32);
    EXPECT_EQ(make_road_texture(4)->height, 32);
    EXPECT_EQ(make_road_texture()->rgba, make_road_texture(256)->rgba);
}

}  // namespace
}  // namespace skv
