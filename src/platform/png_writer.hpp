#pragma once
// Writes RGBA8 pictures (rows from the top) as PNG files.

#include <cstdint>
#include <string>
#include <vector>

namespace skv {

class PngWriter {
  public:
    // False with a message naming the file when it cannot be written.
    static bool write(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgba, std::string& error);
    // A fresh name in the working directory: skarvello-YYYYMMDD-HHMMSS[-n].png.
    static std::string screenshot_name();
};

}  // namespace skv
