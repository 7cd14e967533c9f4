#pragma once
// Writes RGBA8 pictures (rows from the top) as PNG files.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/atomic_file.hpp"

namespace skv {

class PngWriter {
  public:
    // Writes the file whole (an old one stays as it was when writing fails); false with a
    // message naming the file. `special`: what a pipe or device at `path` gets.
    static bool write(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgba, std::string& error,
                      AtomicFile::Special special = AtomicFile::Special::replace);
    // A fresh name in the working directory: skarvello-YYYYMMDD-HHMMSS[-n].png.
    static std::string screenshot_name();
};

}  // namespace skv
