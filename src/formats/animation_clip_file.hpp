#pragma once
// Reads a file of animation clips (TOML) into clips with keyframed tracks.
//
//   object = "heavy"                # the object the clips are played on (a note for authors)
//   [[clip]]
//   name = "death"
//   wrap = "once"                   # once, loop, ping_pong, clamp_forever (default once)
//   length = 1.2                    # seconds; default: the last key's time
//   [[clip.track]]
//   path = "biker-v3"               # child path under the animated object; "" is the object
//   property = "rotation"           # position, rotation, scale, active, color, ui_alpha,
//                                   # ui_position
//   ease = "smooth"                 # default ease of the keys: linear, smooth, step
//   keys = [{ t = 0, v = [0, 0, 0] }, { t = 1.2, v = [90, 0, 0], ease = "linear" }]
//
// A key's ease shapes the way from it to the next key. Values are 3 numbers for position,
// rotation (degrees) and scale, 4 (red, green, blue, alpha from 0 to 1) for color, 2 for
// ui_position, one number from 0 to 1 for ui_alpha and true or false for active.
//
// A file that cannot be used is refused with one message naming its path, the line, the
// field (clips, tracks and keys counted from 1) and what was expected:
//   content/clips/rider.toml:14: field 'clip[2].track[1].keys[3].t': expected a time after
//   the previous key's (0.5)
// The reader never throws.

#include <string>
#include <string_view>
#include <vector>

#include "common/animation_clip.hpp"

namespace skv {

class Animation;

struct ClipFileLoad {
    std::vector<ClipRef> clips;  // in the file's order
    std::string object;          // the file's `object`, "" when not given
    std::string error;           // set on failure
    bool ok() const { return error.empty(); }
};

class AnimationClipFile {
  public:
    static constexpr size_t kMaxFileBytes = 1 << 20;
    static constexpr size_t kMaxClips = 256;
    static constexpr size_t kMaxTracks = 64;
    static constexpr size_t kMaxKeys = 1024;
    static constexpr double kMaxTime = 3600;

    static ClipFileLoad load(const std::string& path);
    // Checks a document; `path` names it in messages.
    static ClipFileLoad parse(std::string_view text, const std::string& path);
    // Loads a file and adds its clips to a player; returns the error, "" on success (a
    // refused file adds nothing).
    static std::string load_into(Animation& anim, const std::string& path);
};

}  // namespace skv
