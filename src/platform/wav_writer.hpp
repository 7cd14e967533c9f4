#pragma once
// Writes interleaved stereo float samples to a 16-bit PCM WAV file.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/atomic_file.hpp"

namespace skv {

class WavWriter {
  public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False when the file cannot be made. The samples go to a temporary beside `path` that
    // replaces it when closed (a pipe or device there is written as it is).
    bool open(const std::string& path, int sample_rate);
    // `stereo` holds 2 x frames samples in -1..1 (beyond it they are held at the ends).
    void write(const float* stereo, int frames);
    // Fills in the sizes and closes; false when anything failed to reach the file, which then
    // stays as it was before open() (error() says why).
    bool close();
    long frames_written() const { return frames_; }
    const std::string& error() const { return error_; }
    // The file is a pipe or device written as it is.
    bool streamed() const { return streamed_; }

  private:
    void header(uint32_t data_bytes);
    void fail();
    AtomicFile file_;
    std::FILE* f_ = nullptr;
    std::string error_;
    bool streamed_ = false;
    int rate_ = 48000;
    long frames_ = 0;
    bool failed_ = false;
    std::vector<unsigned char> buf_;
};

}  // namespace skv
