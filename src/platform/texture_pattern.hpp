#pragma once
// What a texture's pixels amount to: one colour, a two-colour checker or a picture.
//
// A software rasteriser pays more for a texel fetch than for a few sums, so one colour is
// drawn as a plain colour and a checker is worked out from the texture coordinates.

#include "common/mesh_data.hpp"

namespace skv {

struct TexturePattern {
    enum class Kind { picture, solid, checker };
    Kind kind = Kind::picture;
    // solid: a; checker: a in the top left cell, b in the cells beside it.
    Color a, b;
    // checker: cells across and down one repeat of the texture, and one texel in cells
    // (bilinear filtering blends over one texel at every edge).
    float cells_x = 0, cells_y = 0;
    float texel_x = 0, texel_y = 0;

    // Checkers with an even number of cells each way only (at least two): the pattern then
    // carries on unbroken where the texture repeats.
    static TexturePattern of(const TextureData& t);
};

}  // namespace skv
