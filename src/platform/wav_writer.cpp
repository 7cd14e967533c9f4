/*
 * Turns stereo floats into 16-bit PCM WAV data while the final length is still unknown. open()
 * writes a header for zero samples, write() appends converted samples, and close() goes back to
 * the start to write the header again with the real size. A failure on the way is remembered in
 * failed_, which decides in close() whether the file is discarded or committed.
 */
#include "platform/wav_writer.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace skv {

namespace {

// WAV fields are little-endian, so the low byte goes first whatever the host's byte order.
void put16(std::vector<unsigned char>& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xff));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

}  // namespace

// A writer not closed leaves the old file as it was.
WavWriter::~WavWriter() = default;

bool WavWriter::open(const std::string& path, int sample_rate) {
    file_.discard();
    f_ = nullptr;
    rate_ = sample_rate;
    frames_ = 0;
    failed_ = false;
    error_.clear();
    if (!file_.open(path, error_, AtomicFile::Special::stream)) return false;
    streamed_ = file_.streamed();
    f_ = file_.get();
    header(0);
    return !failed_;
}

// Keeps the text of the first failure only; EIO stands in when errno is zero.
void WavWriter::fail() {
    if (!failed_) error_ = std::strerror(errno ? errno : EIO);
    failed_ = true;
}

void WavWriter::header(uint32_t data_bytes) {
    std::vector<unsigned char> h;
    h.reserve(44);
    const uint32_t channels = 2, bits = 16;
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    // Counts the 36 header bytes after this field plus the data: 48000 frames are 192000 bytes,
    // giving 192036.
    put32(h, 36 + data_bytes);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(h, 16);
    put16(h, 1);  // PCM
    put16(h, channels);
    put32(h, uint32_t(rate_));
    put32(h, uint32_t(rate_) * channels * bits / 8);
    put16(h, channels * bits / 8);
    put16(h, bits);
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    put32(h, data_bytes);
    if (std::fwrite(h.data(), 1, h.size(), f_) != h.size()) fail();
}

void WavWriter::write(const float* stereo, int frames) {
    if (!f_ || frames <= 0) return;
    buf_.clear();
    buf_.reserve(size_t(frames) * 4);
    for (size_t i = 0; i < size_t(frames) * 2; ++i) {
        float x = std::clamp(stereo[i], -1.0f, 1.0f);
        // 1.0 becomes 32767, -1.0 becomes -32767, and 0.5 gives 16383.5, rounded to 16384.
        auto v = static_cast<int16_t>(std::lround(x * 32767.0f));
        put16(buf_, static_cast<uint16_t>(v));
    }
    if (std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size()) fail();
    frames_ += frames;
}

bool WavWriter::close() {
    if (!f_) return false;
    // The sizes are 32-bit: past 4 GiB (about six hours at 48 kHz) the file says so by failing.
    uint64_t bytes = uint64_t(frames_) * 4;
    // Leaving room for 36 keeps the sum in header() from wrapping past 32 bits.
    if (bytes > 0xffffffffu - 36 && !failed_) {
        error_ = "more than 4 GiB of samples";
        failed_ = true;
    }
    if (std::fseek(f_, 0, SEEK_SET) == 0)
        header(uint32_t(std::min<uint64_t>(bytes, 0xffffffffu - 36)));
    else
        fail();
    if (std::fflush(f_) != 0 || std::ferror(f_)) fail();
    // The stream belongs to file_; with f_ cleared, a later write() does nothing and a second
    // close() returns false.
    f_ = nullptr;
    if (failed_) {
        file_.discard();
        return false;
    }
    failed_ = !file_.commit(error_);
    return !failed_;
}

}  // namespace skv
