#pragma once
// The sound device: SDL audio fed from the main thread, or silence when there is no device.
// Silent output still asks for samples at the real rate, so clips end on time either way.

#include <cstdint>
#include <string>
#include <vector>

namespace skv {

class AudioOutput {
  public:
    static constexpr int kSampleRate = 44100;

    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device; without one (or with SKV_NO_AUDIO set) the output is silent.
    // SDL_AUDIODRIVER picks the driver; else only drivers that can work are probed, quietly.
    void open();
    void close();
    bool silent() const { return device_ == 0; }
    int sample_rate() const { return rate_; }

    // How many stereo frames to mix now after `dt` seconds: enough to keep the device's
    // queue a little ahead, or the elapsed time's worth when silent.
    int frames_wanted(double dt);
    void submit(const float* stereo, int frames);

    // The drivers open() probes, in order: SDL's own, without the file and null drivers,
    // JACK, and ALSA and sndio when there is no sound card.
    static std::vector<std::string> drivers_to_try(bool sound_card);

  private:
    bool open_with(const char* driver);

    uint32_t device_ = 0;
    int rate_ = kSampleRate;
    bool subsystem_ = false;
    double carry_ = 0;
};

}  // namespace skv
