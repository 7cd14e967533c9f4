#pragma once
// Reads a whole file of outside input, up to a size limit, without throwing.

#include <cstddef>
#include <string>

namespace skv {

class TextFile {
  public:
    // False with "PATH: ..." in `error` when the file is missing, a folder, unreadable or
    // larger than `max_bytes` (pipes and devices are read up to that limit).
    static bool read(const std::string& path, size_t max_bytes, std::string& out,
                     std::string& error);
};

}  // namespace skv
