#pragma once
// Writes interleaved stereo float samples to a 16-bit PCM WAV file.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace skv {

class WavWriter {
  public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False when the file cannot be made.
    bool open(const std::string& path, int sample_rate);
    // `stereo` holds 2 x frames samples in -1..1 (beyond it they are held at the ends).
    void write(const float* stereo, int frames);
    // Fills in the sizes and closes; false when anything failed to reach the file.
    bool close();
    long frames_written() const { return frames_; }

  private:
    void header(uint32_t data_bytes);
    std::FILE* f_ = nullptr;
    int rate_ = 48000;
    long frames_ = 0;
    bool failed_ = false;
    std::vector<unsigned char> buf_;
};

}  // namespace skv
