#pragma once
// The game's sounds by name. They are synthesised at start-up; the commentary adds the
// words spoken at build time where they were made. The table of names and what each one is
// sits in audio_clip_bank.cpp.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_clip.hpp"

namespace skv {

class AudioClipBank {
  public:
    // Every clip of the game's table, made at the given rate, the commentary with the words
    // found in `speech` (none: the stings alone).
    static AudioClipBank synthesized(int sample_rate = 44100,
                                     const std::string& speech = speech_dir());
    // The same clips at the same lengths without their samples (silent_frames): for a mixer
    // that mixes without output, whose clips end when they would, at a fraction of the cost.
    static AudioClipBank silent(int sample_rate = 44100, const std::string& speech = speech_dir());
    // The names of the table, in order.
    static std::vector<std::string_view> names();
    // The commentary clips, each spoken from "<name>.wav" of the speech folder.
    static std::vector<std::string_view> commentary_names();
    // The folder the build wrote the spoken words to ("" when built without it).
    static std::string speech_dir();

    // Replaces a clip of the same name.
    void add(AudioClip clip);
    const AudioClip* find(std::string_view name) const;
    size_t size() const { return clips_.size(); }
    // Commentary clips that carry words, and the speech files that could not be used.
    int spoken() const { return spoken_; }
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    static AudioClipBank made(int sample_rate, const std::string& speech, bool sound);
    std::vector<AudioClip> clips_;
    int spoken_ = 0;
    std::vector<std::string> problems_;
};

}  // namespace skv
