/*
 * Uploads the given pixels as level 0, then repeatedly halves the previous level on the CPU and
 * uploads the result until it is 1 x 1. Two buffers take turns as source and target.
 */
#include "platform/texture_upload.hpp"

#include <algorithm>

namespace skv {

void TextureUpload::halve(int width, int height, int channels, const uint8_t* in,
                          std::vector<uint8_t>& out) {
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    out.resize(size_t(w) * size_t(h) * size_t(channels));
    for (int y = 0; y < h; ++y) {
        // A side of 1 reads its only row or column twice; an odd side of 5 gives 2, leaving the
        // last one out.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            for (int c = 0; c < channels; ++c) {
                auto px = [&](int xx, int yy) {
                    return int(in[(size_t(yy) * size_t(width) + size_t(xx)) * size_t(channels) +
                                  size_t(c)]);
                };
                // Adding 2 rounds to nearest: a sum of 6 gives 2, and the largest, 1020, still
                // gives 255.
                int sum = px(x0, y0) + px(x1, y0) + px(x0, y1) + px(x1, y1);
                out[(size_t(y) * size_t(w) + size_t(x)) * size_t(channels) + size_t(c)] =
                    uint8_t((sum + 2) / 4);
            }
        }
    }
}

void TextureUpload::mipmapped(int width, int height, int channels, const uint8_t* pixels) {
    const GLenum internal = channels == 1 ? GL_R8 : GL_RGBA8;
    const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
    // Rows are tightly packed; the default alignment of 4 would misread one-channel rows whose
    // width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    std::vector<uint8_t> a, b;
    const uint8_t* src = pixels;
    int level = 0;
    while (width > 1 || height > 1) {
        halve(width, height, channels, src, a);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        ++level;
        glTexImage2D(GL_TEXTURE_2D, level, GLint(internal), width, height, 0, format,
                     GL_UNSIGNED_BYTE, a.data());
        // The level just made becomes the source, so the next halve never writes into what it
        // reads.
        std::swap(a, b);
        src = b.data();
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
}

}  // namespace skv
