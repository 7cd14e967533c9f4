/*
 * Checks the bank of synthesised clips against the names the race uses, the build's speech list
 * and the speech folder. Banks are built with and without speech and compared clip by clip: words
 * are mixed over a sting, and a broken speech file leaves the sting as it was. A silent bank must
 * match an audible one in everything but its samples. The race music is also checked at its loop
 * point.
 */
#include "platform/audio_clip_bank.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "scenes/audio_builder.hpp"

namespace skv {
namespace {

float rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    // An empty clip gives 0 instead of dividing by zero, so it fails the loudness check like a
    // silent one.
    return s.empty() ? 0 : float(std::sqrt(sum / double(s.size())));
}

TEST(AudioClipBankRace, EveryClipOfTheRaceTablesIsARealClipAndEveryCommentaryIsSpoken) {
    AudioClipBank bank = AudioClipBank::synthesized(48000, "");
    for (auto table : {race_action_clips(), race_game_play_clips(), race_pickup_clips()})
        for (std::string_view n : table) {
            const AudioClip* c = bank.find(n);
            // Stops the test here, because the next line reads through the pointer.
            ASSERT_NE(c, nullptr) << n;
            EXPECT_GT(rms(c->samples), 0.01f) << n;
        }
    for (std::string_view n : {"engine", "race_music", "menu_music", "wheel_tick"})
        EXPECT_NE(bank.find(n), nullptr) << n;
    // Spoken clips are counted apart from the stings, which exist either way.
    EXPECT_EQ(bank.spoken(), 0);  // no speech folder: the stings alone

    // The build's speech list names every commentary clip, and nothing else.
    std::ifstream list(std::string(SKV_CONTENT_DIR) + "/audio/speech.txt");
    ASSERT_TRUE(list) << "content/audio/speech.txt";
    std::set<std::string> listed;
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#') listed.insert(line.substr(0, line.find(' ')));
    auto names = AudioClipBank::commentary_names();
    // Comparing sets catches a name missing on either side, while the order of the lines does not
    // matter.
    EXPECT_EQ(listed, std::set<std::string>(names.begin(), names.end()));
    for (auto table : {race_game_play_clips(), race_pickup_clips()})
        for (std::string_view n : table) EXPECT_TRUE(listed.count(std::string(n))) << n;
}

TEST(AudioClipBankRace, SpokenWordsComeFromTheBuildsSpeechFolderWhenItWasMade) {
    const std::string dir = AudioClipBank::speech_dir();
    // One known file stands for the whole folder: without it the speech was not built, and the
    // test is skipped, not failed.
    if (dir.empty() || !std::filesystem::exists(dir + "/commentary_start.wav"))
        GTEST_SKIP() << "built without espeak-ng";
    AudioClipBank plain = AudioClipBank::synthesized(48000, "");
    AudioClipBank spoken = AudioClipBank::synthesized(48000, dir);
    EXPECT_EQ(spoken.spoken(), int(AudioClipBank::commentary_names().size()));
    EXPECT_TRUE(spoken.problems().empty());
    for (std::string_view n : AudioClipBank::commentary_names()) {
        const AudioClip* a = plain.find(n);
        const AudioClip* b = spoken.find(n);
        ASSERT_TRUE(a && b) << n;
        // A clip with words must last over 0.3 seconds.
        EXPECT_GT(b->seconds(), 0.3f) << n;
        float peak = 0;
        for (float x : b->samples) peak = std::max(peak, std::fabs(x));
        EXPECT_LE(peak, 0.76f) << n;
        EXPECT_NE(a->samples, b->samples) << n;  // the words are over the sting
    }
}

TEST(AudioClipBankRace, ABrokenSpeechFileIsNamedAndTheStingPlaysAlone) {
    auto dir = std::filesystem::temp_directory_path() / "skv_bank_speech_test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "commentary_lap.wav") << "RIFF not really a wave";
    AudioClipBank bank = AudioClipBank::synthesized(48000, dir.string());
    AudioClipBank plain = AudioClipBank::synthesized(48000, "");
    // The folder holds no other commentary file, yet there is just one problem: an absent file is
    // passed over quietly, and only one that is there but unreadable is reported.
    ASSERT_EQ(bank.problems().size(), 1u);
    EXPECT_NE(bank.problems()[0].find((dir / "commentary_lap.wav").string()), std::string::npos);
    EXPECT_NE(bank.problems()[0].find("expected a PCM WAV file"), std::string::npos);
    // The sting must be sample for sample the one of a bank built without speech.
    EXPECT_EQ(bank.find("commentary_lap")->samples, plain.find("commentary_lap")->samples);
    EXPECT_EQ(bank.spoken(), 0);
    std::filesystem::remove_all(dir);
}

TEST(AudioClipBankRace, TheSilentBankHasEveryClipAtItsLengthWithoutSamples) {
    // Runs once without speech and once with the build's folder, since words can change a clip's
    // length and the silent bank has to follow.
    for (const std::string& speech : {std::string(), AudioClipBank::speech_dir()}) {
        AudioClipBank heard = AudioClipBank::synthesized(48000, speech);
        AudioClipBank silent = AudioClipBank::silent(48000, speech);
        ASSERT_EQ(silent.size(), heard.size());
        EXPECT_EQ(silent.spoken(), heard.spoken());
        EXPECT_EQ(silent.problems(), heard.problems());
        for (std::string_view n : AudioClipBank::names()) {
            const AudioClip* a = heard.find(n);
            const AudioClip* b = silent.find(n);
            ASSERT_TRUE(a && b) << n;
            EXPECT_EQ(b->sample_rate, a->sample_rate) << n;
            // The silent clip has no samples to count, so frames() must come from a length stored
            // with it.
            EXPECT_EQ(b->frames(), a->samples.size()) << n;
            EXPECT_TRUE(b->samples.empty()) << n;
        }
    }
}

TEST(AudioClipBankRace, TheRaceMusicLoopsWithoutAClick) {
    AudioClipBank bank = AudioClipBank::synthesized(48000, "");
    const AudioClip* m = bank.find("race_music");
    ASSERT_NE(m, nullptr);
    // At 48000 samples a second, the 48 samples looked at below are the last millisecond before
    // the loop point.
    const auto& s = m->samples;
    // Every note has ended before the loop point and the first ones rise from silence, so
    // the seam joins two near-silent samples.
    for (size_t i = 0; i < 48; ++i) EXPECT_LT(std::fabs(s[s.size() - 1 - i]), 0.02f) << i;
    EXPECT_LT(std::fabs(s.front() - s.back()), 0.02f);
}

}  // namespace
}  // namespace skv
