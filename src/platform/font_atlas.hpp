#pragma once
// One font baked at one pixel height into a single-channel texture atlas.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl_api.hpp"

namespace skv {

class FontAtlas {
  public:
    // Offsets in pixels from the pen on the baseline (y up), atlas coordinates in 0..1.
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads and bakes a TrueType file; false with a message when it cannot.
    bool load(const std::string& path, float pixel_height, std::string& error);
    bool loaded() const { return texture_ != 0; }

    // A glyph for any code point; unknown ones show as '?'.
    const Glyph& glyph(uint32_t codepoint) const;
    float pixel_height() const { return pixel_height_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative: below the baseline
    float line_height() const { return ascent_ - descent_ + line_gap_; }
    GLuint texture() const { return texture_; }

    // The code points every atlas holds besides printable ASCII and Latin-1.
    static const std::vector<uint32_t>& extra_codepoints();

  private:
    float pixel_height_ = 0, ascent_ = 0, descent_ = 0, line_gap_ = 0;
    Glyph ascii_[96]{};            // 32..127
    std::vector<uint32_t> codes_;  // sorted, beyond ASCII
    std::vector<Glyph> glyphs_;    // matching codes_
    GLuint texture_ = 0;
};

}  // namespace skv
