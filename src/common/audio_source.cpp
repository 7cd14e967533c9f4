/*
 * Records play requests as state for the mixer to read; nothing here produces sound.
 */
#include "common/audio_source.hpp"

namespace skv {

void AudioSource::awake() {
    if (play_on_awake) play();
}

void AudioSource::play() {
    playing_ = true;
    time = 0;
    ++serial_;
}

void AudioSource::stop() {
    playing_ = false;
}

void AudioSource::play_one_shot(const std::string& clip_name, float volume_scale) {
    // With 16 already waiting, further sounds are dropped silently.
    if (one_shots.size() < 16) one_shots.push_back({clip_name, volume_scale});
}

}  // namespace skv
