#pragma once
// A recorded run, and its text file: everything a world needs to repeat the run exactly.
//
//   skarvello-replay 1                      magic and replay format version
//   game 1.1.0                              the game's version
//   content 0123456789abcdef                fingerprint of the content the run read
//   level 1                                 0: the run started at the scene below
//   scene "Level_1"
//   seed 7
//   intro 1
//   now 2026-01-01T12:00:00                 the local date the device reported
//   screen 1280 720                         the input's screen size at the start
//   store 2                                 the saved values as the run found them
//   int "Score" 120
//   str "some_key" "text"
//   steps 1                                 step lengths, run-length encoded
//   step 0.016666666666666666 3600
//   inputs 1                                frames with input, one a line
//   f 90 d 640 360 m 840 360 u
//   summary {...}                           the summary the run ended with
//   checksum 0123456789abcdef               FNV-1a of every byte before this line
//
// Frame inputs: d X Y (pointer down), m X Y (move), u (up), b (back), c (confirm),
// s W H (screen size), p INDEX "NAME" (the INDEX-th button of the world, named NAME, is
// clicked), l left|right (a lane button).

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/device.hpp"
#include "common/math.hpp"

namespace skv {

struct ReplayInput {
    enum class Kind { down, move, up, back, confirm, screen, press, lane };
    long frame = 0;
    Kind kind = Kind::back;
    Vec2 value;        // a position or the screen size
    int index = -1;    // press: the button's place among the world's buttons
    std::string name;  // press: the button's object; lane: "left" or "right"

    bool operator==(const ReplayInput&) const = default;
};

struct ReplayValue {
    std::string key;
    std::variant<int32_t, std::string> value;

    bool operator==(const ReplayValue&) const = default;
};

struct ReplayStep {
    double seconds = 0;
    long count = 0;

    bool operator==(const ReplayStep&) const = default;
};

struct Replay {
    std::string game;     // empty: this game's version when written
    std::string content;  // 16 hex digits
    int level = 0;
    std::string scene;
    uint64_t seed = 1;
    bool intro = true;
    bool stop_at_end = false;  // the run stopped at its race's end (a bot run)
    LocalDate now;
    Vec2 screen{1280, 720};
    std::vector<ReplayValue> store;   // sorted by key
    std::vector<ReplayStep> steps;    // in order
    std::vector<ReplayInput> inputs;  // by frame, in the order fed
    std::string summary;              // one JSON line

    long frames() const;
    // The length of step f (counted from 1); 0 past the end.
    double step_seconds(long frame) const;
};

class ReplayFile {
  public:
    static constexpr std::string_view kMagic = "skarvello-replay";
    static constexpr int kFormatVersion = 2;
    // The game's version as replays carry it.
    static constexpr std::string_view kGameVersion = "1.1.0";
    static constexpr size_t kMaxBytes = 64u << 20;
    static constexpr long kMaxFrames = 100'000'000;
    static constexpr size_t kMaxTextBytes = 4096;

    // The file's text (the program writes it whole, beside the old file and renamed over it).
    static std::string write(const Replay& replay);
    // Reads a replay of this game and content (`content`: the fingerprint expected; empty:
    // any) that starts at one of `scenes` (matched without regard to case; none given: any);
    // on a damaged file or one of another version returns false with "NAME:LINE: ..." in
    // `error`.
    static bool parse(std::string_view text, std::string_view name, std::string_view content,
                      Replay& out, std::string& error, const std::vector<std::string>& scenes = {});
    static bool load(const std::string& path, std::string_view content,
                     const std::vector<std::string>& scenes, Replay& out, std::string& error);

    // FNV-1a, 64 bits.
    static uint64_t hash(std::string_view bytes, uint64_t seed = 14695981039346656037ull);
    // The fingerprint of what a run reads from the content folder (its level files, clips,
    // layouts, texts) and an extra level file (may be empty); "" with `error` when a file
    // cannot be read.
    static std::string content_fingerprint(const std::string& content_dir,
                                           const std::string& level_file, std::string& error);
};

}  // namespace skv
