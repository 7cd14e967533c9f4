#include <gtest/gtest.h>

#include <cmath>

#include "common/audio_source.hpp"
#include "common/world.hpp"
#include "platform/audio_clip_bank.hpp"
#include "platform/audio_mixer.hpp"

namespace skv {
namespace {

constexpr int kRate = 100;

// A ramp 0, 0.1, ..., 0.9 at the mixer's rate, so positions read off the samples.
AudioClipBank ramp_bank() {
    AudioClipBank bank;
    AudioClip ramp{"ramp", kRate, {}};
    for (int i = 0; i < 10; ++i) ramp.samples.push_back(float(i) / 10);
    bank.add(ramp);
    AudioClip slow = ramp;
    slow.name = "ramp_half_rate";
    slow.sample_rate = kRate / 2;
    bank.add(slow);
    return bank;
}

class AudioMixerTest : public ::testing::Test {
  protected:
    AudioMixerTest() : bank(ramp_bank()), mixer(bank, kRate), obj(world.create_object("speaker")) {
        src = &obj.add_component<AudioSource>();
        src->clip = "ramp";
        world.finish_setup();
    }
    // Mixes n frames and returns the left channel before the mix's headroom (checking it
    // equals the right).
    std::vector<float> run(int n) {
        std::vector<float> out(size_t(n) * 2, -9.0f);
        mixer.update(world, out.data(), n);
        std::vector<float> left;
        for (int i = 0; i < n; ++i) {
            EXPECT_FLOAT_EQ(out[size_t(2 * i)], out[size_t(2 * i + 1)]);
            left.push_back(out[size_t(2 * i)] / AudioMixer::kHeadroom);
        }
        return left;
    }
    static void expect_near(const std::vector<float>& got, const std::vector<float>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-5f) << "frame " << i;
    }

    World world;
    AudioClipBank bank;
    AudioMixer mixer;
    GameObject& obj;
    AudioSource* src = nullptr;
};

TEST_F(AudioMixerTest, PitchResamplesTheClip) {
    struct Case {
        const char* clip;
        float pitch;
        std::vector<float> first;
    };
    const Case cases[] = {
        {"ramp", 1, {0, 0.1f, 0.2f, 0.3f}},
        {"ramp", 2, {0, 0.2f, 0.4f, 0.6f}},
        {"ramp", 0.5f, {0, 0.05f, 0.1f, 0.15f}},
        {"ramp_half_rate",
         1,
         {0, 0.05f, 0.1f, 0.15f}},  // a clip at half the rate plays half as fast
        {"ramp_half_rate", 2, {0, 0.1f, 0.2f, 0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " at pitch " + std::to_string(c.pitch));
        src->clip = c.clip;
        src->pitch = c.pitch;
        src->play();
        expect_near(run(4), c.first);
        src->stop();
        run(1);
    }
}

TEST_F(AudioMixerTest, ClipPlayedOnceEndsAndMarksTheSourceFinished) {
    src->play();
    expect_near(run(6), {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
    EXPECT_TRUE(src->is_playing());
    EXPECT_NEAR(src->time, 0.06f, 1e-5f);
    expect_near(run(6), {0.6f, 0.7f, 0.8f, 0.9f, 0, 0});
    EXPECT_FALSE(src->is_playing());
    EXPECT_EQ(mixer.playing_count(), 0);
    expect_near(run(3), {0, 0, 0});
}

TEST_F(AudioMixerTest, LoopWrapsAndInterpolatesAcrossTheSeam) {
    src->loop = true;
    src->play();
    expect_near(run(12), {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0, 0.1f});
    EXPECT_TRUE(src->is_playing());
    src->play();  // a new play starts over
    src->pitch = 0.5f;
    std::vector<float> half = run(21);
    EXPECT_NEAR(half[18], 0.9f, 1e-5f);
    EXPECT_NEAR(half[19], 0.45f, 1e-5f);  // between the last sample and the first
    EXPECT_NEAR(half[20], 0.0f, 1e-5f);
    EXPECT_TRUE(src->is_playing());
}

TEST_F(AudioMixerTest, PlayRestartsStopSilences) {
    src->play();
    run(5);
    src->play();
    expect_near(run(2), {0, 0.1f});
    src->stop();
    expect_near(run(2), {0, 0});
    EXPECT_EQ(mixer.playing_count(), 0);
}

TEST_F(AudioMixerTest, VolumesMultiplyAndPauseHoldsThePlace) {
    auto& listener = world.statics<AudioListenerState>();
    src->volume = 0.5f;
    listener.volume = 0.5f;
    src->play();
    expect_near(run(3), {0, 0.025f, 0.05f});
    listener.paused = true;
    expect_near(run(4), {0, 0, 0, 0});
    EXPECT_TRUE(src->is_playing());
    listener.paused = false;
    listener.volume = 1;
    expect_near(run(2), {0.15f, 0.2f});  // goes on where it stood
    listener.volume = 0;
    expect_near(run(2), {0, 0});
}

TEST_F(AudioMixerTest, OneShotsAreDrainedAndMixedOverTheSource) {
    src->loop = true;
    src->play();
    src->play_one_shot("ramp", 0.5f);
    src->play_one_shot("no_such_clip");
    expect_near(run(3), {0, 0.15f, 0.3f});
    EXPECT_TRUE(src->one_shots.empty());
    run(7);
    EXPECT_EQ(mixer.playing_count(), 1);  // the one-shot has ended, the loop plays on
}

TEST_F(AudioMixerTest, OneShotTakesItsSourceAndListenerVolume) {
    world.statics<AudioListenerState>().volume = 0.5f;
    src->volume = 0.4f;
    src->play_one_shot("ramp", 0.5f);
    expect_near(run(3), {0, 0.01f, 0.02f});  // 0.5 x 0.4 x 0.5 of the ramp
}

TEST_F(AudioMixerTest, UnknownClipEndsAtOnceUnlessLooping) {
    src->clip = "no_such_clip";
    src->play();
    expect_near(run(2), {0, 0});
    EXPECT_FALSE(src->is_playing());
    src->loop = true;
    src->play();
    run(2);
    EXPECT_TRUE(src->is_playing());
}

TEST_F(AudioMixerTest, WithoutADeviceClipsStillEnd) {
    src->play();
    mixer.update(world, nullptr, 5);
    EXPECT_TRUE(src->is_playing());
    mixer.update(world, nullptr, 5);
    EXPECT_FALSE(src->is_playing());
}

TEST_F(AudioMixerTest, DestroyedSourceStops) {
    src->loop = true;
    src->play();
    run(2);
    world.destroy(obj);
    world.step(1.0 / 60);
    expect_near(run(2), {0, 0});
    EXPECT_EQ(mixer.playing_count(), 0);
}

TEST(AudioClipBank, SynthesisesEveryClipOfTheTable) {
    AudioClipBank bank = AudioClipBank::synthesized(44100);
    auto names = AudioClipBank::names();
    EXPECT_EQ(bank.size(), names.size());
    for (std::string_view n :
         {"engine", "hit", "crash", "coin", "fuel", "star", "checkpoint", "boost", "slowmo", "win",
          "lose", "wheel_tick", "click", "commentary_start", "commentary_lap", "commentary_finish"})
        EXPECT_NE(bank.find(n), nullptr) << n;
    for (std::string_view n : names) {
        const AudioClip* c = bank.find(n);
        ASSERT_NE(c, nullptr) << n;
        ASSERT_FALSE(c->samples.empty()) << n;
        float peak = 0;
        for (float s : c->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.1f) << n;
        EXPECT_LE(peak, 1.0f) << n;
        EXPECT_LT(c->seconds(), 15.0f) << n;
    }
}

TEST(AudioClipBank, EngineLoopHasNoSeam) {
    AudioClipBank bank = AudioClipBank::synthesized(44100);
    const AudioClip* e = bank.find("engine");
    ASSERT_NE(e, nullptr);
    // The jump from the last sample back to the first is no bigger than the steps inside.
    const auto& s = e->samples;
    float biggest = 0;
    for (size_t i = 1; i < s.size(); ++i) biggest = std::max(biggest, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), biggest);
}

}  // namespace
}  // namespace skv
