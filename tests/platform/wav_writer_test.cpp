/*
 * Writes five stereo frames of float samples through the writer, then loads the file with SDL's
 * own WAV reader and compares format, length and samples. A second case checks that a path whose
 * directory is missing makes open fail, and close after it too.
 */
#include "platform/wav_writer.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <vector>

namespace skv {
namespace {

TEST(WavWriter, WritesStereoPcmThatReadsBackSampleForSample) {
    auto path = std::filesystem::temp_directory_path() / "skv_wav_writer_test.wav";
    WavWriter w;
    ASSERT_TRUE(w.open(path.string(), 48000));
    const std::vector<float> a = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};  // 2.0 is held at 1
    w.write(a.data(), 3);
    // Counts are frames, not samples: this takes the first four floats again and continues after
    // the first call's six.
    w.write(a.data(), 2);
    EXPECT_EQ(w.frames_written(), 5);
    ASSERT_TRUE(w.close());

    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    ASSERT_NE(SDL_LoadWAV(path.string().c_str(), &spec, &buf, &len), nullptr) << SDL_GetError();
    EXPECT_EQ(spec.freq, 48000);
    EXPECT_EQ(spec.channels, 2);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    ASSERT_EQ(len, 5u * 4u);
    const auto* s = reinterpret_cast<const int16_t*>(buf);
    // Full scale is 32767, so 0.5 gives 16383.5, rounded away from zero to 16384.
    const int16_t want[] = {0, 16384, -16384, 32767, -32767, 32767, 0, 16384, -16384, 32767};
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(s[i], want[i]) << i;
    SDL_FreeWAV(buf);
    std::filesystem::remove(path);
}

TEST(WavWriter, AFileThatCannotBeMadeFailsToOpen) {
    WavWriter w;
    EXPECT_FALSE(w.open("/nonexistent_dir_for_skv/x.wav", 48000));
    EXPECT_FALSE(w.close());
}

}  // namespace
}  // namespace skv
