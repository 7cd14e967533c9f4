// Which textures are drawn without a texel fetch, and with which colours and cells.

#include <gtest/gtest.h>

#include "art/road_texture.hpp"
#include "platform/texture_pattern.hpp"

namespace skv {
namespace {

using Kind = TexturePattern::Kind;

// Copies the texture before changing it, so the one behind the reference stays as it was. Only the
// red byte of texel (x, y) changes, and x and y must lie inside the texture, as nothing checks
// them here.
TextureData with_pixel(const TextureRef& t, int x, int y, uint8_t r) {
    TextureData d = *t;
    // Rows follow each other at four bytes a texel with red first, so in a texture 64 wide texel
    // (37, 51) starts at byte (51 * 64 + 37) * 4 = 13204.
    d.rgba[(size_t(y) * size_t(d.width) + size_t(x)) * 4] = r;
    return d;
}

TEST(TexturePattern, TellsSolidCheckerAndPicture) {
    const Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
    struct Case {
        const char* name;
        TextureData texture;
        Kind kind;
        // `cells` counts the cells along a whole side and `texel` is the share of a cell that one
        // texel spans: the kerb has 2 cells over 16 texels, so 1/8. One value serves both axes.
        float cells, texel;
    };
    TextureData short_pixels = *make_checker_texture(red, white, 8);
    // 100 bytes hold just 25 texels, while width and height still claim the full size.
    short_pixels.rgba.resize(100);
    const Case cases[] = {
        {"solid", *make_solid_texture({0.2f, 0.4f, 0.6f, 1}), Kind::solid, 0, 0},
        {"ground checker", *make_checker_texture(red, white, 8), Kind::checker, 8, 1.0f / 8},
        {"kerb", *make_checker_texture(red, white, 2, 16), Kind::checker, 2, 1.0f / 8},
        {"one texel a cell", *make_checker_texture(red, white, 4, 4), Kind::checker, 4, 1},
        // An odd count breaks the pattern where the texture repeats; uneven cells are no
        // grid at all.
        {"odd cells", *make_checker_texture(red, white, 3, 48), Kind::picture, 0, 0},
        {"uneven cells", *make_checker_texture(red, white, 3, 64), Kind::picture, 0, 0},
        {"one stray texel", with_pixel(make_checker_texture(red, white, 8), 37, 51, 7),
         Kind::picture, 0, 0},
        {"stray texel in a solid", with_pixel(make_solid_texture(red), 1, 1, 0), Kind::picture, 0,
         0},
        {"road", *make_road_texture(), Kind::picture, 0, 0},
        {"short pixel data", short_pixels, Kind::picture, 0, 0},
        {"empty", TextureData{}, Kind::picture, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TexturePattern p = TexturePattern::of(c.texture);
        EXPECT_EQ(p.kind, c.kind);
        // The zeros given for solids and pictures only fill the row and are not compared.
        if (c.kind != Kind::checker) continue;
        EXPECT_FLOAT_EQ(p.cells_x, c.cells);
        EXPECT_FLOAT_EQ(p.cells_y, c.cells);
        EXPECT_FLOAT_EQ(p.texel_x, c.texel);
        EXPECT_FLOAT_EQ(p.texel_y, c.texel);
    }
}

TEST(TexturePattern, KeepsTheColoursOfTheCells) {
    const TexturePattern solid = TexturePattern::of(*make_solid_texture({0.2f, 0.4f, 0.6f, 1}));
    EXPECT_NEAR(solid.a.r, 0.2f, 1.0f / 255);
    EXPECT_NEAR(solid.a.g, 0.4f, 1.0f / 255);
    EXPECT_NEAR(solid.a.b, 0.6f, 1.0f / 255);
    EXPECT_FLOAT_EQ(solid.a.a, 1);

    // a sits in the top left cell (v = 0 is the top row), b beside and below it.
    const TexturePattern c =
        TexturePattern::of(*make_checker_texture({0, 0, 1, 1}, {1, 1, 0, 0.5f}, 8));
    ASSERT_EQ(c.kind, Kind::checker);
    EXPECT_FLOAT_EQ(c.a.b, 1);
    EXPECT_FLOAT_EQ(c.a.r, 0);
    EXPECT_FLOAT_EQ(c.b.r, 1);
    EXPECT_FLOAT_EQ(c.b.b, 0);
    // Half of 255 is 127.5, which no byte can hold; a tolerance of one byte step accepts both 127
    // and 128.
    EXPECT_NEAR(c.b.a, 0.5f, 1.0f / 255);
}

// A checker of rectangular cells keeps its two sizes apart.
TEST(TexturePattern, RectangularCells) {
    TextureData t;
    t.width = 8;
    t.height = 4;
    t.rgba.resize(8 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // Cells are 4 texels wide and 2 high: texel (5, 1) gives 1 + 0, odd and so white,
            // while (5, 2) gives 1 + 1, even and so black.
            const uint8_t v = ((x / 4 + y / 2) & 1) ? 255 : 0;
            uint8_t* p = &t.rgba[(size_t(y) * 8 + size_t(x)) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    const TexturePattern p = TexturePattern::of(t);
    ASSERT_EQ(p.kind, Kind::checker);
    EXPECT_FLOAT_EQ(p.cells_x, 2);
    EXPECT_FLOAT_EQ(p.cells_y, 2);
    // Both axes have 2 cells, but over 8 columns and 4 rows, so 2/8 and 2/4; swapped axes would
    // show here.
    EXPECT_FLOAT_EQ(p.texel_x, 0.25f);
    EXPECT_FLOAT_EQ(p.texel_y, 0.5f);
}

}  // namespace
}  // namespace skv
