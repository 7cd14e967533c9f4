#pragma once
// Uploads 8-bit pixels with a full mipmap chain built on the CPU (the software GL driver
// spends a long first call on glGenerateMipmap).

#include <cstdint>
#include <vector>

#include "platform/gl_api.hpp"

namespace skv {

class TextureUpload {
  public:
    // Fills the bound GL_TEXTURE_2D: `channels` is 1 (GL_R8) or 4 (GL_RGBA8); rows are
    // uploaded in the order given.
    static void mipmapped(int width, int height, int channels, const uint8_t* pixels);
    // One level half the size (rounded down, at least 1) by averaging 2 x 2 blocks.
    static void halve(int width, int height, int channels, const uint8_t* in,
                      std::vector<uint8_t>& out);
};

}  // namespace skv
