#include "platform/audio_output.hpp"

#include "platform/leak_check_pause.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace skv {

namespace {
constexpr double kLead = 0.07;     // seconds queued ahead of the speaker
constexpr double kMaxStep = 0.25;  // the most mixed in one frame
}  // namespace

AudioOutput::~AudioOutput() {
    close();
}

void AudioOutput::open() {
    close();
    LeakCheckPause pause;  // sound libraries keep what they load for the life of the process
    const char* off = std::getenv("SKV_NO_AUDIO");
    if (off && *off && *off != '0') return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "skarvello: no sound (%s)\n", SDL_GetError());
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        std::fprintf(stderr, "skarvello: no sound device (%s)\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return;
    }
    rate_ = have.freq > 0 ? have.freq : kSampleRate;
    SDL_PauseAudioDevice(device_, 0);
}

void AudioOutput::close() {
    LeakCheckPause pause;
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    rate_ = kSampleRate;
    carry_ = 0;
}

int AudioOutput::frames_wanted(double dt) {
    dt = std::clamp(dt, 0.0, kMaxStep);
    if (!device_) {
        carry_ += dt * rate_;
        int n = int(carry_);
        carry_ -= n;
        return n;
    }
    double queued = double(SDL_GetQueuedAudioSize(device_)) / (2 * sizeof(float));
    double want = kLead * rate_ - queued;
    return want > 0 ? std::min(int(want), int(kMaxStep * rate_)) : 0;
}

void AudioOutput::submit(const float* stereo, int frames) {
    if (!device_ || frames <= 0) return;
    SDL_QueueAudio(device_, stereo, Uint32(size_t(frames) * 2 * sizeof(float)));
}

}  // namespace skv
