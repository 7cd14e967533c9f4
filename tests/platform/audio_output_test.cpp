// The sound path through a real SDL audio device: SDL's file-writing driver stands in for a
// sound card, so the samples the game queues can be read back.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/audio_source.hpp"
#include "common/world.hpp"
#include "platform/audio_clip_bank.hpp"
#include "platform/audio_mixer.hpp"
#include "platform/audio_output.hpp"

namespace skv {
namespace {

// Sets an environment variable for the length of a scope and then puts the earlier state back, so
// one test's driver settings do not reach the next.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old text is copied before setenv, which may make the pointer from getenv invalid.
        // The flag tells a variable that was unset from one that was set but empty.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name has to outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(AudioOutput, QueuedMixReachesTheDevice) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("skv-audio-" + std::to_string(getpid()) + ".raw"))
                                 .string();
    {
        // These have to be set before open(), and they are declared ahead of the output so that it
        // is destroyed while they still hold.
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv out("SDL_DISKAUDIOFILE", file);
        ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
        ScopedEnv no_off("SKV_NO_AUDIO", "0");
        AudioOutput output;
        output.open();
        // Skipping returns from the test, and the destructors restore the environment on the way
        // out.
        if (output.silent()) GTEST_SKIP() << "SDL has no file-writing audio driver here";
        EXPECT_EQ(output.sample_rate(), AudioOutput::kSampleRate);

        World world;
        auto& src = world.create_object("speaker").add_component<AudioSource>();
        src.clip = "engine";
        src.loop = true;
        world.finish_setup();
        src.play();
        // Bank and mixer take the rate the device was opened with, so the clips need no resampling
        // between them.
        AudioClipBank bank = AudioClipBank::synthesized(output.sample_rate());
        AudioMixer mixer(bank, output.sample_rate());
        std::vector<float> samples;
        int queued = 0;
        for (int frame = 0; frame < 30; ++frame) {
            // The output decides how many frames it needs, so the buffer is resized on each pass.
            int n = output.frames_wanted(1.0 / 60);
            EXPECT_LE(n, output.sample_rate() / 4);
            samples.resize(size_t(n) * 2);
            mixer.update(world, samples.data(), n);
            output.submit(samples.data(), n);
            queued += n;
            // Real time has to pass, because SDL takes the queued samples on its own thread.
            SDL_Delay(5);
        }
        EXPECT_GT(queued, 0);
        // Gives the device time to drain the queue, since what is still waiting at close may not
        // be written.
        SDL_Delay(100);
        output.close();
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<float> written;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) written.push_back(v);
    // Closed before the file is removed, and reached only once the block above has closed the
    // device.
    in.close();
    std::filesystem::remove(file);
    // Samples are interleaved stereo, so 2000 values are 1000 frames.
    ASSERT_GT(written.size(), 2000u);
    float peak = 0;
    for (float s : written) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
}

TEST(AudioOutput, WithoutADeviceAsksForRealTimeWorth) {
    ScopedEnv off("SKV_NO_AUDIO", "1");
    AudioOutput output;
    output.open();
    ASSERT_TRUE(output.silent());
    int total = 0;
    for (int i = 0; i < 60; ++i) total += output.frames_wanted(1.0 / 60);
    // Sixty requests of a sixtieth of a second must add up to one second's worth, give or take two
    // frames of rounding.
    EXPECT_NEAR(total, AudioOutput::kSampleRate, 2);
    // Ten seconds at once ask for a quarter of a second only, so a long stall does not make the
    // mixer catch up on all of it.
    EXPECT_EQ(output.frames_wanted(10.0), AudioOutput::kSampleRate / 4);  // a stall is capped
    output.submit(nullptr, 100);  // nowhere to go, and no harm
}

TEST(AudioOutput, ProbesOnlyDriversThatCanWorkQuietly) {
    auto has = [](const std::vector<std::string>& v, const char* name) {
        return std::find(v.begin(), v.end(), name) != v.end();
    };
    // What SDL was built with differs between machines, so the expectations below are worked out
    // from its own list.
    std::vector<std::string> all;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) all.emplace_back(SDL_GetAudioDriver(i));
    for (bool card : {false, true}) {
        SCOPED_TRACE(card ? "with a card" : "without a card");
        std::vector<std::string> tried = AudioOutput::drivers_to_try(card);
        for (const char* never : {"disk", "dummy", "jack"}) EXPECT_FALSE(has(tried, never));
        // alsa and sndio are tried only with a card present, while pulseaudio is tried either way.
        EXPECT_EQ(has(tried, "alsa"), card && has(all, "alsa"));
        EXPECT_EQ(has(tried, "sndio"), card && has(all, "sndio"));
        EXPECT_EQ(has(tried, "pulseaudio"), has(all, "pulseaudio"));
        // SDL's own order is kept.
        std::vector<std::string> in_order;
        for (const std::string& d : all)
            if (has(tried, d.c_str())) in_order.push_back(d);
        // The filtered list follows SDL's order, so equality also rules out a driver SDL does not
        // have.
        EXPECT_EQ(tried, in_order);
    }
}

}  // namespace
}  // namespace skv
