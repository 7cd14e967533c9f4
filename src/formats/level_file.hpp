#pragma once
// Reads a level file (TOML) into LevelSettings and generates the track's waypoints.
//
// A file that cannot be used is refused with one message naming its path, the line, the
// field and what was expected:
//   content/levels/level_1.toml:12: field 'laps': expected an integer from 1 to 9
// The loader never throws.

#include <memory>
#include <string>
#include <string_view>

#include "formats/level_settings.hpp"

namespace skv {

struct LevelLoad {
    std::shared_ptr<const LevelSettings> level;  // set on success
    std::string error;                           // set on failure
    bool ok() const { return level != nullptr; }
};

class LevelFile {
  public:
    // Largest level file read.
    static constexpr size_t kMaxFileBytes = 1 << 20;
    // Most waypoints a track may generate.
    static constexpr size_t kMaxWaypoints = 5000;
    // Deepest nesting of keys, tables and lists; a level needs 4 (track.segments[0].radius).
    static constexpr int kMaxNesting = 8;

    // Reads and checks a file. A file named "level_N.toml" must hold level number N.
    static LevelLoad load(const std::string& path);
    // Checks a document; `path` names it in messages.
    static LevelLoad parse(std::string_view text, const std::string& path);
    // The same, also requiring the level's number (0: any).
    static LevelLoad parse(std::string_view text, const std::string& path, int expected_number);
    // Fills the generated part (waypoints, length) of settings built in code; returns the
    // closure problem of a closed track, or "".
    static std::string generate_track(LevelSettings& level);
    // N for a file name "level_N.toml" (any directory), else 0.
    static int number_in_name(std::string_view path);
};

}  // namespace skv
