#pragma once
// The game's sounds by name. All of them are synthesised at start-up; the table of names
// and what each one is sits in AudioClipBank.cpp.

#include <string_view>
#include <vector>

#include "platform/audio_clip.hpp"

namespace skv {

class AudioClipBank {
  public:
    // Every clip of the game's table, made at the given rate.
    static AudioClipBank synthesized(int sample_rate = 44100);
    // The names of the table, in order.
    static std::vector<std::string_view> names();

    // Replaces a clip of the same name.
    void add(AudioClip clip);
    const AudioClip* find(std::string_view name) const;
    size_t size() const { return clips_.size(); }

  private:
    std::vector<AudioClip> clips_;
};

}  // namespace skv
