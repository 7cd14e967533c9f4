#include "art/surface_textures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace skv {
namespace {

const uint8_t* pixel(const TextureData& t, int x, int y) {
    return &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
}

// How far apart two pixels are, summed over the colour channels.
int gap(const uint8_t* a, const uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST(SurfaceTextures, GroundsAreTheSameEveryTimeAndRepeatWithoutASeam) {
    const Color a{0.36f, 0.55f, 0.27f, 1}, b{0.33f, 0.51f, 0.25f, 1};
    for (GroundLook look :
         {GroundLook::grass, GroundLook::alpine, GroundLook::sand, GroundLook::paving}) {
        TextureRef t = make_ground_texture(look, a, b);
        ASSERT_EQ(t->width, 256);
        EXPECT_EQ(t->rgba, make_ground_texture(look, a, b)->rgba);
        // Across the wrap the colours change no more than between neighbours inside.
        long across = 0, inside = 0;
        for (int y = 0; y < 256; ++y) {
            across += gap(pixel(*t, 255, y), pixel(*t, 0, y));
            inside += gap(pixel(*t, 127, y), pixel(*t, 128, y));
        }
        EXPECT_LT(across, inside * 2 + 256 * 12) << int(look);
    }
}

TEST(SurfaceTextures, OfficeFacadesHaveDarkWindowsInLightWalls) {
    TextureRef t = make_facade_texture(FacadeLook::offices);
    ASSERT_EQ(t->width, 256);
    // A bay is 64 texels: its pane in the middle, wall at its corner.
    int panes = 0;
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 4; ++bx) {
            const uint8_t* wall = pixel(*t, bx * 64 + 2, by * 64 + 2);
            const uint8_t* pane = pixel(*t, bx * 64 + 20, by * 64 + 30);
            EXPECT_GT(wall[0], 200);
            if (pane[0] < wall[0] - 40) ++panes;
        }
    EXPECT_GE(panes, 10);  // a few rooms are lit
}

TEST(SurfaceTextures, TiledBoxesRepeatTheirTextureByTheUnit) {
    MeshRef m = make_tiled_box({64, 30, 8}, {32, 15});
    float most_u = 0, most_v = 0;
    for (const Vertex& v : m->vertices)
        if (v.normal.z != 0) {
            most_u = std::max(most_u, v.uv.x);
            most_v = std::max(most_v, v.uv.y);
        }
    EXPECT_FLOAT_EQ(most_u, 2);  // 64 units across a face of 32-unit repeats
    EXPECT_FLOAT_EQ(most_v, 2);
}

}  // namespace
}  // namespace skv
