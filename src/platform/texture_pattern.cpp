/*
 * Sorts a texture into one colour, a two-colour checker or a picture by comparing its raw texels.
 * The runs from the top left texel along the top row and left column give a candidate cell size,
 * and then every texel must fit that grid exactly.
 */
#include "platform/texture_pattern.hpp"

#include <cstring>

namespace skv {

namespace {

Color color_of(const uint8_t* p) {
    return {float(p[0]) / 255.0f, float(p[1]) / 255.0f, float(p[2]) / 255.0f, float(p[3]) / 255.0f};
}

}  // namespace

TexturePattern TexturePattern::of(const TextureData& t) {
    TexturePattern none;
    if (t.width <= 0 || t.height <= 0 || t.rgba.size() < size_t(t.width) * size_t(t.height) * 4)
        return none;
    const auto at = [&t](int x, int y) {
        return t.rgba.data() + (size_t(y) * size_t(t.width) + size_t(x)) * 4;
    };
    const uint8_t* a = at(0, 0);
    // The first cell's width and height: where the top row and the left column change.
    int run_x = 1, run_y = 1;
    while (run_x < t.width && std::memcmp(at(run_x, 0), a, 4) == 0) ++run_x;
    while (run_y < t.height && std::memcmp(at(0, run_y), a, 4) == 0) ++run_y;
    // Rejects cut-off cells. Stripes fail at the even check, having a single cell one way, so b is
    // read only inside the top row.
    if (t.width % run_x != 0 || t.height % run_y != 0) return none;
    const int cells_x = t.width / run_x, cells_y = t.height / run_y;
    const bool one = cells_x == 1 && cells_y == 1;
    if (!one && (cells_x % 2 != 0 || cells_y % 2 != 0)) return none;
    const uint8_t* b = one ? a : at(run_x, 0);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const uint8_t* want = ((x / run_x + y / run_y) & 1) ? b : a;
            if (std::memcmp(at(x, y), want, 4) != 0) return none;
        }
    TexturePattern p;
    p.a = color_of(a);
    if (one) {
        p.kind = Kind::solid;
        p.b = p.a;
        return p;
    }
    // With 2-texel cells, an 8 x 8 texture gives 4 cells each way and a texel of 0.5 cells.
    p.kind = Kind::checker;
    p.b = color_of(b);
    p.cells_x = float(cells_x);
    p.cells_y = float(cells_y);
    p.texel_x = 1.0f / float(run_x);
    p.texel_y = 1.0f / float(run_y);
    return p;
}

}  // namespace skv
