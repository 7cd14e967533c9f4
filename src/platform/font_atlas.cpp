/*
 * Bakes one font into a texture atlas and looks its glyphs up for drawing text. Loading reads the
 * whole font file, takes the line metrics, packs a fixed set of code points into a bitmap that
 * doubles until they fit, then converts the packed boxes to y-up glyphs and uploads the bitmap.
 * ASCII glyphs go into a directly indexed array, the others into two parallel vectors sorted by
 * code point, which the lookup searches by halving. Loading and destruction both make GL calls, so
 * they need a current GL context.
 */
#include "platform/font_atlas.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/texture_upload.hpp"

namespace skv {

const std::vector<uint32_t>& FontAtlas::extra_codepoints() {
    static const std::vector<uint32_t> extra = {
        0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
        0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2606, 0x2713, 0x2715, 0x25B6,
    };
    return extra;
}

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool FontAtlas::load(const std::string& path, float pixel_height, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read (install fonts-dejavu-core)";
        return false;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    // info points into ttf instead of copying it, so the buffer has to outlive the metric and
    // packing calls below.
    stbtt_fontinfo info;
    if (ttf.empty() ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = path + ": not a TrueType font";
        return false;
    }
    pixel_height_ = pixel_height;
    // The scale maps ascent minus descent to pixel_height, so the line gap comes on top of that
    // height.
    float scale = stbtt_ScaleForPixelHeight(&info, pixel_height);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = float(asc) * scale;
    descent_ = float(desc) * scale;
    line_gap_ = float(gap) * scale;

    // Printable ASCII, Latin-1 and a few symbols.
    std::vector<int> codes;
    for (int c = 32; c < 127; ++c) codes.push_back(c);
    for (int c = 160; c < 256; ++c) codes.push_back(c);
    for (uint32_t c : extra_codepoints()) codes.push_back(int(c));
    std::vector<stbtt_packedchar> packed(codes.size());
    stbtt_pack_range range{};
    range.font_size = pixel_height;
    range.array_of_unicode_codepoints = codes.data();
    range.num_chars = int(codes.size());
    range.chardata_for_range = packed.data();

    // Grow the atlas until everything fits.
    int w = 256, h = 256;
    std::vector<unsigned char> pixels;
    for (;;) {
        // Each try starts from a cleared bitmap of the new size, and the packer rewrites the boxes
        // in packed.
        pixels.assign(size_t(w) * size_t(h), 0);
        stbtt_pack_context pc;
        // Two pixels of padding keep linear filtering from picking up a neighbouring glyph.
        if (!stbtt_PackBegin(&pc, pixels.data(), w, h, 0, 2, nullptr)) {
            error = path + ": cannot start packing";
            return false;
        }
        int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, &range, 1);
        stbtt_PackEnd(&pc);
        if (ok) break;
        if (w >= 4096 && h >= 4096) {
            error =
                path + ": glyphs do not fit an atlas at " + std::to_string(pixel_height) + " px";
            return false;
        }
        (w <= h ? w : h) *= 2;
    }

    auto to_glyph = [&](const stbtt_packedchar& p) {
        Glyph g;
        g.x0 = p.xoff;
        g.x1 = p.xoff2;
        // The packer measures y downwards, so the signs flip and the two edges swap: yoff -10 and
        // yoff2 2 give y0 = -2 and y1 = 10.
        g.y0 = -p.yoff2;  // y up
        g.y1 = -p.yoff;
        g.u0 = float(p.x0) / float(w);
        g.u1 = float(p.x1) / float(w);
        g.v0 = float(p.y1) / float(h);  // bottom edge of the glyph
        g.v1 = float(p.y0) / float(h);
        g.advance = p.xadvance;
        return g;
    };
    codes_.clear();
    glyphs_.clear();
    std::vector<std::pair<uint32_t, Glyph>> rest;
    for (size_t i = 0; i < codes.size(); ++i) {
        Glyph g = to_glyph(packed[i]);
        if (codes[i] < 128)
            ascii_[codes[i] - 32] = g;
        else
            rest.push_back({uint32_t(codes[i]), g});
    }
    // The extra code points are not listed in ascending order (0x25B6 follows 0x2715), and glyph()
    // needs codes_ sorted. Each code is paired with its glyph so both move together.
    std::sort(rest.begin(), rest.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [c, g] : rest) {
        codes_.push_back(c);
        glyphs_.push_back(g);
    }

    if (texture_) glDeleteTextures(1, &texture_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // White glyphs whose coverage is the alpha, so text shares the sprites' shader.
#ifdef __EMSCRIPTEN__
    // WebGL has no swizzle: the texels are white with the coverage as their alpha.
    std::vector<uint8_t> rgba(pixels.size() * 4, 255);
    for (size_t i = 0; i < pixels.size(); ++i) rgba[i * 4 + 3] = pixels[i];
    TextureUpload::mipmapped(w, h, 4, rgba.data());
#else
    TextureUpload::mipmapped(w, h, 1, pixels.data());
    // Red, green and blue read as 1 and alpha reads the stored channel: coverage 128 samples as
    // white at about half opacity.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

const FontAtlas::Glyph& FontAtlas::glyph(uint32_t c) const {
    if (c >= 32 && c < 127) return ascii_[c - 32];
    auto it = std::lower_bound(codes_.begin(), codes_.end(), c);
    if (it != codes_.end() && *it == c) return glyphs_[size_t(it - codes_.begin())];
    // Tab is not baked, so it borrows the space glyph.
    if (c == '\t' || c == 0xA0) return ascii_[0];
    return ascii_['?' - 32];
}

}  // namespace skv
