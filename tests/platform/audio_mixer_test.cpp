/*
 * Tests the mixer sample by sample, then the sound of whole races. Most mixer tests use a ten
 * sample ramp at a rate of 100, so an output value shows directly which clip position was played.
 * A test sets up an AudioSource, and mixer.update() then reads its state, writes stereo frames and
 * reports time and end of play back to the source. The later tests mix synthesised clips alongside
 * a stepped World and compare loudness, zero crossings and logged events over chosen stretches of
 * time.
 */
#include <gtest/gtest.h>

#include "race_flow/intro_switch.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/audio_source.hpp"
#include "common/world.hpp"
#include "platform/audio_clip_bank.hpp"
#include "platform/audio_mixer.hpp"
#include "progress/saved_keys.hpp"
#include "scenes/scene_catalog.hpp"

namespace skv {
namespace {

// At this rate a frame lasts 0.01 s, so six frames put a source's time at 0.06.
constexpr int kRate = 100;

// A ramp 0, 0.1, ..., 0.9 at the mixer's rate, so positions read off the samples.
AudioClipBank ramp_bank() {
    AudioClipBank bank;
    AudioClip ramp{"ramp", kRate, {}};
    for (int i = 0; i < 10; ++i) ramp.samples.push_back(float(i) / 10);
    bank.add(ramp);
    // The same ten samples at 50 a second last 0.2 s instead of 0.1 s.
    AudioClip slow = ramp;
    slow.name = "ramp_half_rate";
    slow.sample_rate = kRate / 2;
    bank.add(slow);
    return bank;
}

class AudioMixerTest : public ::testing::Test {
  protected:
    // Initialisation follows the order of the members below, not of this list: world before obj,
    // and bank before the mixer built on it.
    AudioMixerTest() : bank(ramp_bank()), mixer(bank, kRate), obj(world.create_object("speaker")) {
        src = &obj.add_component<AudioSource>();
        src->clip = "ramp";
        world.finish_setup();
    }
    // Mixes n frames and returns the left channel before the mix's headroom (checking it
    // equals the right).
    std::vector<float> run(int n) {
        // Filled with a value far outside the mix, so a frame that update() left unwritten would
        // fail the comparisons.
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
        // Sizes must agree before the loop indexes both. A failed ASSERT leaves this helper, not
        // the test that called it.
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
    // The clip position moves by pitch times clip rate over mixer rate: the half rate ramp at
    // pitch 1 moves 0.5 samples a frame and gives 0.05 after one.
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
        // A frame mixed after stop() lets the mixer drop the voice before the next case starts.
        run(1);
    }
}

TEST_F(AudioMixerTest, ClipPlayedOnceEndsAndMarksTheSourceFinished) {
    src->play();
    expect_near(run(6), {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
    EXPECT_TRUE(src->is_playing());
    EXPECT_NEAR(src->time, 0.06f, 1e-5f);
    // The ramp has four samples left after the first six, so the last two frames of this block are
    // silent.
    expect_near(run(6), {0.6f, 0.7f, 0.8f, 0.9f, 0, 0});
    EXPECT_FALSE(src->is_playing());
    EXPECT_EQ(mixer.playing_count(), 0);
    expect_near(run(3), {0, 0, 0});
}

TEST_F(AudioMixerTest, LoopWrapsAndInterpolatesAcrossTheSeam) {
    src->loop = true;
    src->play();
    // Frame 10 is back at sample 0, with no gap and no repeated sample at the join.
    expect_near(run(12), {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0, 0.1f});
    EXPECT_TRUE(src->is_playing());
    src->play();  // a new play starts over
    src->pitch = 0.5f;
    // At half pitch frame 18 stands on sample 9, frame 19 at 9.5 and frame 20 back at 0, so 21
    // frames cover one pass and its seam.
    std::vector<float> half = run(21);
    EXPECT_NEAR(half[18], 0.9f, 1e-5f);
    EXPECT_NEAR(half[19], 0.45f, 1e-5f);  // between the last sample and the first
    EXPECT_NEAR(half[20], 0.0f, 1e-5f);
    EXPECT_TRUE(src->is_playing());
}

TEST_F(AudioMixerTest, PlayRestartsStopSilences) {
    src->play();
    run(5);
    // No stop() comes first: playing a source that already sounds takes it from sample 5 back to
    // 0.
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
    // Both volumes apply, 0.5 x 0.5, so the ramp's 0.1 comes out as 0.025.
    expect_near(run(3), {0, 0.025f, 0.05f});
    listener.paused = true;
    // A pause writes zeros but keeps the voice and its position, and the source still counts as
    // playing.
    expect_near(run(4), {0, 0, 0, 0});
    EXPECT_TRUE(src->is_playing());
    listener.paused = false;
    listener.volume = 1;
    // Three frames were played before the pause, so sample 3 is next: 0.3 at the source's 0.5 is
    // 0.15.
    expect_near(run(2), {0.15f, 0.2f});  // goes on where it stood
    listener.volume = 0;
    expect_near(run(2), {0, 0});
}

TEST_F(AudioMixerTest, OneShotsAreDrainedAndMixedOverTheSource) {
    src->loop = true;
    src->play();
    src->play_one_shot("ramp", 0.5f);
    // A one-shot whose clip is not in the bank adds nothing to the mix and is still taken off the
    // queue.
    src->play_one_shot("no_such_clip");
    // Frame 1 is 0.1 from the loop plus 0.5 x 0.1 from the one-shot, which makes 0.15.
    expect_near(run(3), {0, 0.15f, 0.3f});
    EXPECT_TRUE(src->one_shots.empty());
    // Three frames and these seven are the ten samples of the ramp, enough for the one-shot to
    // end.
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
    // A looping source has no end to reach, so it stays marked as playing even though its clip is
    // unknown.
    src->loop = true;
    src->play();
    run(2);
    EXPECT_TRUE(src->is_playing());
}

TEST_F(AudioMixerTest, WithoutADeviceClipsStillEnd) {
    src->play();
    // A null buffer means there is nowhere to write, but the position still moves: two updates of
    // five frames use up the ten samples.
    mixer.update(world, nullptr, 5);
    EXPECT_TRUE(src->is_playing());
    mixer.update(world, nullptr, 5);
    EXPECT_FALSE(src->is_playing());
}

TEST_F(AudioMixerTest, AClipKeptWithoutSamplesIsSilentAndEndsAtItsLength) {
    // The clip has no samples and states its length, 10 frames, separately. It is added after the
    // mixer was built, so the mixer has to see later changes to the bank.
    bank.add({"timed", kRate, {}, 10});
    src->clip = "timed";
    src->play();
    expect_near(run(6), {0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(src->is_playing());
    EXPECT_NEAR(src->time, 0.06f, 1e-5f);
    // Six written frames and four silent ones together reach the length of 10.
    mixer.update(world, nullptr, 4);
    EXPECT_FALSE(src->is_playing());
}

TEST_F(AudioMixerTest, DestroyedSourceStops) {
    src->loop = true;
    src->play();
    // The clip loops, so the voice would not end by itself; it has to stop because its source is
    // gone.
    run(2);
    world.destroy(obj);
    world.step(1.0 / 60);
    expect_near(run(2), {0, 0});
    EXPECT_EQ(mixer.playing_count(), 0);
}

// Without a device the mixer moves its voices on without walking their samples: the play
// positions and the frames where clips end must be those of a mix that is written out.
TEST(AudioMixerSilent, AdvancesExactlyAsTheWrittenMix) {
    // 735 frames are one sixtieth of a second at 44100, so the 120 updates below cover two
    // seconds.
    constexpr int kMixRate = 44100, kFrames = 735;
    struct Case {
        int clip_rate;
        int length;
        bool loop;
        std::vector<float> pitches;  // one per update, the last repeated
    };
    const Case cases[] = {
        {44100, 30000, false, {1.0f}},
        {44100, 30000, true, {1.0f}},
        {44100, 7001, true, {1.37f, 0.61f, 2.9f, 1.0f / 3}},
        {22050, 5000, true, {0.013f, 7.9f, 1.25f}},
        {44100, 12345, false, {0.77f, 1.91f}},
        {48000, 9000, true, {1.1f}},              // a step off every short grid
        {44100, 300, true, {8.0f}},               // wraps several times a frame
        {44100, 700, false, {0.999f}},            // ends inside the second frame
        {44100, 735, false, {1.0f}},              // ends on a frame's last look
        {44100, 4000, true, {1.5f, 0.0f, 1.5f}},  // a pitch of zero holds
    };
    for (const Case& c : cases) {
        AudioClipBank bank;
        AudioClip clip{"tone", c.clip_rate, {}};
        for (int i = 0; i < c.length; ++i) clip.samples.push_back(float(i % 17) / 20);
        bank.add(clip);
        // Two separate worlds run in step, index 0 mixed into a buffer and index 1 with none, so
        // neither mixer touches the other's source.
        World written_world, silent_world;
        AudioMixer written(bank, kMixRate), silent(bank, kMixRate);
        AudioSource* src[2];
        World* worlds[2] = {&written_world, &silent_world};
        for (int k = 0; k < 2; ++k) {
            src[k] = &worlds[k]->create_object("speaker").add_component<AudioSource>();
            src[k]->clip = "tone";
            src[k]->loop = c.loop;
            worlds[k]->finish_setup();
            src[k]->play();
        }
        std::vector<float> out(size_t(kFrames) * 2);
        for (int u = 0; u < 120; ++u) {
            // Once the list of pitches is used up its last value stays: {1.5, 0, 1.5} holds still
            // for the second update alone.
            const float pitch = c.pitches[std::min(size_t(u), c.pitches.size() - 1)];
            src[0]->pitch = src[1]->pitch = pitch;
            written.update(written_world, out.data(), kFrames);
            silent.update(silent_world, nullptr, kFrames);
            ASSERT_EQ(src[0]->is_playing(), src[1]->is_playing())
                << "clip rate " << c.clip_rate << " length " << c.length << " update " << u;
            // The times are compared bit by bit, not within a tolerance, so a rounding difference
            // shows at the update where it first appears and not after it has grown.
            ASSERT_EQ(std::bit_cast<uint32_t>(src[0]->time), std::bit_cast<uint32_t>(src[1]->time))
                << "clip rate " << c.clip_rate << " length " << c.length << " update " << u;
        }
    }
}

TEST(AudioClipBank, SynthesisesEveryClipOfTheTable) {
    AudioClipBank bank = AudioClipBank::synthesized(44100);
    auto names = AudioClipBank::names();
    EXPECT_EQ(bank.size(), names.size());
    // These names are spelled out so that dropping one from the table fails, which the loop over
    // names() below could not notice.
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
        // The bounds catch a clip that is nearly silent and one that goes beyond full scale.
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
    // The largest step between neighbouring samples is the measure for the seam: a bigger jump
    // there would be heard as a click on each pass of the loop.
    for (size_t i = 1; i < s.size(); ++i) biggest = std::max(biggest, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), biggest);
}

}  // namespace
}  // namespace skv

namespace skv {
namespace {

TEST(AudioMixerLimiter, EightLoudSourcesNeverClipAndQuietOnesPassUnchanged) {
    AudioClipBank bank;
    AudioClip square{"square", 48000, {}};
    // The sign changes every 50 samples, and 4800 samples hold 48 whole periods, so the loop's
    // seam is just another edge of the wave.
    for (int i = 0; i < 4800; ++i) square.samples.push_back((i / 50) % 2 ? 0.9f : -0.9f);
    bank.add(square);
    AudioMixer mixer(bank, 48000);
    World world;
    std::vector<AudioSource*> srcs;
    for (int i = 0; i < 8; ++i) {
        AudioSource& s = world.create_object("speaker").add_component<AudioSource>();
        s.clip = "square";
        s.loop = true;
        srcs.push_back(&s);
    }
    world.finish_setup();
    auto peak_of = [&](int frames) {
        std::vector<float> out(size_t(frames) * 2);
        mixer.update(world, out.data(), frames);
        float peak = 0;
        for (float x : out) peak = std::max(peak, std::fabs(x));
        return peak;
    };
    // All eight start together and in phase, so their peaks add up to 8 x 0.9 = 7.2 before
    // headroom.
    for (AudioSource* s : srcs) s->play();
    // The ceiling is checked from the first block on, so the limiter may not let the opening peak
    // through while it settles.
    for (int k = 0; k < 10; ++k) EXPECT_LE(peak_of(800), AudioMixer::kCeiling + 1e-6f);
    // One quiet source alone comes back to the plain headroom once the limiter lets go.
    for (size_t i = 1; i < srcs.size(); ++i) srcs[i]->stop();
    srcs[0]->volume = 0.5f;
    // Sixty blocks of 800 frames are one second at 48000, time for the limiter to let go before
    // the level is measured.
    for (int k = 0; k < 60; ++k) peak_of(800);
    // The square's 0.9 at volume 0.5 gives the 0.45.
    EXPECT_NEAR(peak_of(800), 0.45f * AudioMixer::kHeadroom, 1e-3f);
}

}  // namespace
}  // namespace skv

namespace skv {
namespace {

// Zero crossings per second and the root mean square of the left channel over [from, to) s.
struct Window {
    float zcr, rms;
};
Window measure(const std::vector<float>& left, int rate, double from, double to) {
    // The end is held to the samples there are, so a window reaching past the recording is
    // shortened.
    size_t a = size_t(from * rate), b = std::min(left.size(), size_t(to * rate));
    int crossings = 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i) {
        // A crossing is a change of sign between neighbours, zero counting as positive. The test
        // on i keeps the sample before the window out.
        if (i > a && (left[i - 1] < 0) != (left[i] < 0)) ++crossings;
        sum += double(left[i]) * left[i];
    }
    // At least 1, so an empty window gives zeros and no division by zero. For example, 100
    // crossings in 12000 samples at 48000 are 400 a second.
    double n = double(b > a ? b - a : 1);
    return {float(crossings / (n / rate)), float(std::sqrt(sum / n))};
}

TEST(RaceAudio, TheEngineRisesFromTheStartAndCommentaryIsHeardAtTheLapLine) {
    constexpr int kOutRate = 48000, kPerStep = kOutRate / 60;
    LevelList levels;
    std::string error;
    ASSERT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
    World world;
    world.store().set_int(keys::Music, 1);  // the engine and the voices alone
    world.store().set_int(keys::play_help_boost_motion, 1);
    world.store().set_int(keys::play_help_slow_motion, 1);
    world.events().set_enabled(true);
    SceneCatalog::register_scenes(world, levels);
    handle_intro_and_play::ist_time(world) = false;  // as after a restart: no intro
    ASSERT_TRUE(world.load_scene_now("Level_1"));
    AudioClipBank bank = AudioClipBank::synthesized(kOutRate);
    AudioMixer mixer(bank, kOutRate);
    std::vector<float> out(size_t(kPerStep) * 2), left;
    long lap_frame = -1, go_frame = -1;
    // Runs for two minutes at most, and up to a second past the lap commentary, so that the 0.8 s
    // window after it is filled.
    for (long f = 1; f <= 60L * 120 && (lap_frame < 0 || f < lap_frame + 60); ++f) {
        world.step(1.0 / 60);
        mixer.update(world, out.data(), kPerStep);
        for (int i = 0; i < kPerStep; ++i) left.push_back(out[size_t(2 * i)]);
        const std::string& lines = world.events().lines();
        if (go_frame < 0 && lines.find("\"type\":\"go\"") != std::string::npos) go_frame = f;
        if (lap_frame < 0)
            for (const char* index : {"2", "3", "4"})
                if (lines.find(std::string("\"source\":\"game_play\",\"index\":") + index) !=
                    std::string::npos)
                    lap_frame = f;
        // Emptying the log after every step ties whatever is found in it to the current frame f.
        world.events().clear();
    }
    // The bike pulls away at the start's "GO!": the engine's pitch, and so its zero-crossing
    // rate, climbs from its idle just before to just after the start words.
    ASSERT_GT(go_frame, 0);
    // Frames count from 1, so the sound of frame f begins at (f - 1) / 60 seconds.
    const double go = double(go_frame - 1) / 60;
    const AudioClip* words = bank.find("commentary_start");
    ASSERT_NE(words, nullptr);
    // The later window opens 0.05 s after the spoken words have ended; otherwise their own zero
    // crossings would be measured along with the engine's.
    const double spoken = go + double(words->frames()) / kOutRate + 0.05;
    Window first = measure(left, kOutRate, go - 0.3, go - 0.05),
           later = measure(left, kOutRate, spoken, spoken + 0.25);
    EXPECT_GT(first.zcr, 0);
    EXPECT_GT(later.zcr, first.zcr * 1.3f) << first.zcr << " then " << later.zcr;
    // The lap line's commentary stands out of the engine.
    ASSERT_GT(lap_frame, 0) << "no lap commentary within two minutes";
    double t = double(lap_frame - 1) / 60;
    // Two windows of equal length on either side of the lap line, so the engine is in both and the
    // commentary in the second.
    Window before = measure(left, kOutRate, t - 0.8, t),
           after = measure(left, kOutRate, t, t + 0.8);
    EXPECT_GT(after.rms, before.rms * 1.3f) << before.rms << " then " << after.rms;
    float peak = 0;
    for (float x : left) peak = std::max(peak, std::fabs(x));
    EXPECT_LE(peak, AudioMixer::kCeiling + 1e-6f);
}

// A first race from its intro, mixed with the music on and off: the mixes differ in the
// intro and in the race, and the sounds asked for are the same.
TEST(RaceAudio, TheRaceMusicPlaysFromTheIntroOnAsTheMusicSwitchSays) {
    constexpr int kOutRate = 24000, kPerStep = kOutRate / 60;
    LevelList levels;
    std::string error;
    ASSERT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
    AudioClipBank bank = AudioClipBank::synthesized(kOutRate);
    struct Run {
        std::vector<float> left;
        std::string sounds;  // the clips started, frame by frame
        long intro_end = -1;
    };
    auto run = [&](int music) {
        Run r;
        // Both runs build their World with the same argument, so the music setting is the one
        // difference between them.
        World world(5);
        world.store().set_int(keys::Music, music);
        world.events().set_enabled(true);
        SceneCatalog::register_scenes(world, levels);
        EXPECT_TRUE(world.load_scene_now("Level_1"));  // with its intro
        AudioMixer mixer(bank, kOutRate);
        std::vector<float> out(size_t(kPerStep) * 2);
        for (long f = 1; f <= 60L * 14; ++f) {
            world.step(1.0 / 60);
            mixer.update(world, out.data(), kPerStep);
            for (int i = 0; i < kPerStep; ++i) r.left.push_back(out[size_t(2 * i)]);
            const std::string& lines = world.events().lines();
            size_t at = 0;
            while ((at = lines.find("\"source\":", at)) != std::string::npos) {
                // Keeps the frame number and the event's text from "source" up to its closing
                // brace, so a clip started one frame later already makes the runs differ.
                r.sounds += std::to_string(f) + lines.substr(at, lines.find('}', at) - at) + "\n";
                // Steps past this match, or find() would return the same place again without end.
                ++at;
            }
            if (r.intro_end < 0 && lines.find("intro_end") != std::string::npos) r.intro_end = f;
            world.events().clear();
        }
        return r;
    };
    const Run on = run(0), off = run(1);
    // An intro longer than a second also keeps the window measured below, cut by 0.2 s at both
    // ends, from being empty.
    ASSERT_GT(on.intro_end, 60) << "the race starts with its intro";
    EXPECT_EQ(on.intro_end, off.intro_end);
    EXPECT_FALSE(on.sounds.empty());
    // The switch changes what is heard, not which sounds are asked for or when.
    EXPECT_EQ(on.sounds, off.sounds);
    // Root mean square of the sample by sample difference, where sounds common to both runs cancel
    // and the music remains. Both recordings have the same length, so the bound taken from one
    // holds for the other.
    auto difference = [&](double from, double to) {
        size_t a = size_t(from * kOutRate), b = std::min(on.left.size(), size_t(to * kOutRate));
        double sum = 0;
        for (size_t i = a; i < b; ++i)
            sum += double(on.left[i] - off.left[i]) * (on.left[i] - off.left[i]);
        return std::sqrt(sum / double(b > a ? b - a : 1));
    };
    const double intro_end = double(on.intro_end) / 60;
    EXPECT_GT(difference(0.2, intro_end - 0.2), 0.01) << "the intro has its music";
    EXPECT_GT(difference(intro_end + 1, intro_end + 5), 0.01) << "the race has its music";
    // Without music the intro is quiet: no tune under it.
    EXPECT_LT(measure(off.left, kOutRate, 0.2, intro_end - 0.2).rms,
              measure(on.left, kOutRate, 0.2, intro_end - 0.2).rms);
}

}  // namespace
}  // namespace skv
