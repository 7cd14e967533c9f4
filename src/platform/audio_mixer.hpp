#pragma once
// The software mixer: plays what the world's audio sources ask for.
//
// Each frame, after the world's step: sync() takes the sources' requests (a new play
// serial starts the clip from the top, a stop silences it; pitch, volume and looping are
// read every frame; one-shots are taken and their lists emptied), mix() writes interleaved
// stereo samples and advances the clips (pitch resamples), and report() tells the sources
// how far they have played and marks those whose clip has ended. Nothing else of the
// world is changed. The mix keeps headroom and a limiter holds its peaks under 1.

#include <array>
#include <cstdint>
#include <vector>

#include "common/audio_source.hpp"
#include "common/handle.hpp"
#include "platform/audio_clip_bank.hpp"

namespace skv {

class World;

class AudioMixer {
  public:
    static constexpr int kMaxOneShots = 32;
    // The mix is scaled by kHeadroom and held under kCeiling by a limiter, never clipped.
    static constexpr float kHeadroom = 0.8f;
    static constexpr float kCeiling = 0.9f;

    AudioMixer(const AudioClipBank& bank, int sample_rate);

    void sync(World& world);
    // `out` holds 2 x frames floats; null advances the clips without writing (no device).
    void mix(float* out, int frames);
    void report();
    void update(World& world, float* out, int frames) {
        sync(world);
        mix(out, frames);
        report();
    }

    int sample_rate() const { return rate_; }
    int playing_count() const;

  private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0;  // in clip samples
        float volume = 1, pitch = 1;
        bool loop = false;
        bool playing = false;
        bool ended = false;  // reached the end since the last report
    };
    struct SourceVoice {
        Handle<AudioSource> source;
        const AudioSource* key = nullptr;
        uint32_t serial = 0;
        Voice voice;
        bool seen = false;
    };
    void start(Voice& v, const std::string& clip);
    // Adds one voice into the mix; false once a clip played once has ended.
    void render(Voice& v, float* out, int frames, float gain);
    // Moves a voice on by `frames` without mixing it, to the very position the sample loop
    // reaches; false (and the voice untouched) where that cannot be shown exact.
    bool advance(Voice& v, int frames, double step, double len);
    void limit(float* out, int frames);

    const AudioClipBank& bank_;
    int rate_;
    std::vector<SourceVoice> sources_;
    std::array<Voice, kMaxOneShots> one_shots_{};
    float listener_volume_ = 1;
    bool paused_ = false;
    float release_;
    float limiter_gain_ = 1;
};

}  // namespace skv
