#include "platform/audio_output.hpp"

#include "platform/leak_check_pause.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace skv {

namespace {
constexpr double kLead = 0.07;     // seconds queued ahead of the speaker
constexpr double kMaxStep = 0.25;  // the most mixed in one frame
// The kernel lists the sound cards here.
bool has_a_sound_card() {
    std::ifstream cards("/proc/asound/cards");
    std::string line;
    return cards && std::getline(cards, line) && line.find("no soundcards") == std::string::npos;
}

}  // namespace

std::vector<std::string> AudioOutput::drivers_to_try(bool sound_card) {
    std::vector<std::string> out;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const char* name = SDL_GetAudioDriver(i);
        if (!name) continue;
        // Drivers that write files or play nothing are asked for by name only. JACK prints to
        // the terminal when its server is missing, ALSA and sndio (through ALSA) when there
        // is no card.
        if (!std::strcmp(name, "disk") || !std::strcmp(name, "dummy") || !std::strcmp(name, "jack"))
            continue;
        if (!sound_card && (!std::strcmp(name, "alsa") || !std::strcmp(name, "sndio"))) continue;
        out.emplace_back(name);
    }
    return out;
}

bool AudioOutput::open_with(const char* driver) {
    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    const bool up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!up) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    subsystem_ = true;
    rate_ = have.freq > 0 ? have.freq : kSampleRate;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

AudioOutput::~AudioOutput() {
    close();
}

void AudioOutput::open() {
    close();
    LeakCheckPause pause;  // sound libraries keep what they load for the life of the process
    const char* off = std::getenv("SKV_NO_AUDIO");
    if (off && *off && *off != '0') return;
    // A driver the user names is used as named; else the ones that can work here, in SDL's
    // order, so that a machine without a sound card starts quietly.
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    if (chosen && *chosen) {
        if (!open_with(nullptr))
            std::fprintf(stderr, "skarvello: no sound from the %s driver (%s); playing silently\n",
                         chosen, SDL_GetError());
        return;
    }
    for (const std::string& d : drivers_to_try(has_a_sound_card()))
        if (open_with(d.c_str())) return;
    std::fprintf(stderr, "skarvello: no sound device found; playing silently\n");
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
