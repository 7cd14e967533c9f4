/*
 * Computes the game's sounds instead of loading them and keeps them in a bank searched by name.
 * made() walks table(), gives a clip a Synth of its length, lets the clip's function add notes and
 * noise to that buffer, and scales the result to the clip's peak. The commentary comes second
 * because it copies stings already in the bank, laying recorded words over them where a WAV file
 * is found. A silent bank takes the same path but stores only lengths, so both kinds must get a
 * length from the same functions.
 */
#include "platform/audio_clip_bank.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include <SDL2/SDL.h>

namespace skv {

namespace {

// One full turn in radians; phases here are counted in cycles and multiplied by this.
constexpr double kTau = 6.283185307179586;

enum class Wave { sine, square, saw, triangle };

// A mono buffer of fixed length into which sounds are summed, so overlapping notes mix. The sum
// may pass 1, since made() normalizes it afterwards; amp values therefore matter only relative to
// one another within a clip.
class Synth {
  public:
    Synth(int rate, float seconds) : rate_(rate), buf_(frames(rate, seconds)) {}
    static size_t frames(int rate, float seconds) {
        // Shorter times are raised to 1 ms so that the buffer has samples in it: 44 of them at
        // 44100 Hz.
        return size_t(std::max(seconds, 0.001f) * float(rate));
    }

    // A note gliding from f0 to f1 (exponentially), struck at `at` and dying away over `dur`.
    void note(float at, float dur, float f0, float f1, float amp, Wave w, float attack = 0.004f,
              float sustain = 0.0f) {
        // The inner std::min keeps the subtraction from wrapping when a note starts beyond the
        // buffer. A note that runs over the end is cut there, before its closing fade, so a clip's
        // seconds should cover at + dur.
        size_t a = first(at), n = std::min(count(dur), buf_.size() - std::min(a, buf_.size()));
        // Also keeps a zero count(dur) from becoming a divisor below.
        if (n == 0) return;
        Envelope env(rate_, dur, attack, sustain);
        // The factor per sample, spread over the whole dur even if the buffer cuts the note. From
        // 400 to 1600 Hz in 0.4 s there are 17640 steps at 44100 Hz, passing 800 Hz halfway. Both
        // frequencies must be above zero.
        double f = f0, glide = std::pow(double(f1) / f0, 1.0 / double(count(dur)));
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            // Phase is summed in cycles, so a changing frequency bends the wave without a jump; f
            // times elapsed time would not.
            phase += f / rate_;
            f *= glide;
            buf_[a + i] += amp * env.next() * osc(w, phase);
        }
    }
    // Noise through a low-pass whose corner moves from c0 to c1 Hz.
    void noise(float at, float dur, float c0, float c1, float amp, float attack = 0.002f,
               float sustain = 0.0f) {
        // Same clipping to the buffer as in note().
        size_t a = first(at), n = std::min(count(dur), buf_.size() - std::min(a, buf_.size()));
        if (n == 0) return;
        Envelope env(rate_, dur, attack, sustain);
        double c = c0, glide = std::pow(double(c1) / c0, 1.0 / double(count(dur)));
        float low = 0;
        for (size_t i = 0; i < n; ++i) {
            // A corner of 1000 Hz at 44100 Hz gives x = 0.142 and k = 0.125. For a positive corner
            // k stays below 1, so low moves toward the noise and never past it.
            float x = float(kTau * c / rate_);
            float k = x / (1 + x);  // one-pole low-pass coefficient
            c *= glide;
            low += (white() - low) * k;
            buf_[a + i] += amp * env.next() * low * 2.5f;
        }
    }
    // A bell: a sine with an inharmonic partial.
    void bell(float at, float dur, float f, float amp) {
        note(at, dur, f, f, amp, Wave::sine, 0.002f);
        // For 880 Hz at 0.6 this adds 2429 Hz at 0.21, gone after 60 percent of the time.
        note(at, dur * 0.6f, f * 2.76f, f * 2.76f, amp * 0.35f, Wave::sine, 0.002f);
    }
    std::vector<float>& data() { return buf_; }
    int rate() const { return rate_; }
    float white() {
        // A linear congruential generator that relies on unsigned wrap-around. The upper 24 bits
        // fit a float exactly and map to -1 up to just under 1. The seed is fixed, so a clip
        // sounds the same on every run.
        seed_ = seed_ * 1664525u + 1013904223u;
        return float(seed_ >> 8) / float(1u << 24) * 2 - 1;
    }

  private:
    size_t first(float at) const { return size_t(std::max(at, 0.0f) * float(rate_)); }
    size_t count(float dur) const { return size_t(std::max(dur, 0.0f) * float(rate_)); }
    // Quick attack, then an exponential fall to about -40 dB (held at `sustain` of the way
    // as a plateau first), and a short fade so that nothing clicks.
    class Envelope {
      public:
        // Times become sample counts; attack and fade are at least 1 because next() divides by
        // them. The fall factor spreads exp(-4.6), about 0.01, over the samples after the plateau.
        // For 0.1 s at 44100 Hz with sustain 0.5, total is 4410, the plateau 2205 and the fade
        // 176.
        Envelope(int rate, float dur, float attack, float sustain)
            : total_(size_t(std::max(dur, 0.0f) * float(rate))),
              attack_(std::max(size_t(attack * float(rate)), size_t(1))),
              hold_(size_t(dur * sustain * float(rate))),
              fade_(std::max(size_t(0.004f * float(rate)), size_t(1))),
              fall_(std::exp(-4.6 / std::max(double(total_ - std::min(hold_, total_)), 1.0))) {}
        // Returns the gain for the current sample and moves on, so it must be called exactly once
        // per sample. The first gain is 0. With a total of 4410 and a fade of 176, sample 4322 has
        // 88 left and is halved; past the total the gain is 0.
        float next() {
            double e = i_ < attack_ ? double(i_) / double(attack_) : 1.0;
            // The plateau is counted from the start of the note, not from the end of the attack,
            // so a slow attack can overlap the fall.
            if (i_ > hold_) level_ *= fall_;
            e *= level_;
            size_t left = total_ > i_ ? total_ - i_ : 0;
            if (left < fade_) e *= double(left) / double(fade_);
            ++i_;
            return float(e);
        }

      private:
        // Members are initialized in this order, and fall_ is computed from total_ and hold_, so
        // it must stay below them.
        size_t total_, attack_, hold_, fade_;
        double fall_;
        double level_ = 1;
        size_t i_ = 0;
    };
    static float osc(Wave w, double phase) {
        // Keeps the fraction of a cycle, 0 up to 1, which the shapes below expect.
        double p = phase - std::floor(phase);
        switch (w) {
            case Wave::sine:
                return float(std::sin(kTau * p));
            case Wave::square:
                // The tanh flattens the sine's tops but leaves sloped edges, softer than a hard
                // square; the peak is about 0.7.
                return float(std::tanh(4 * std::sin(kTau * p)) * 0.7);
            case Wave::saw:
                return float(2 * p - 1) * 0.6f;
            case Wave::triangle:
                // Starts at 1 for p = 0 and reaches -1 at 0.5; the envelope's zero first gain
                // hides that high start.
                return float(4 * std::fabs(p - 0.5) - 1);
        }
        return 0;
    }

    int rate_;
    std::vector<float> buf_;
    uint32_t seed_ = 12345;
};

// Scales the clip so that its loudest sample sits at `peak`.
void normalize(std::vector<float>& s, float peak) {
    // A clip of near silence is left as it is, otherwise the division would blow it up. Quieter
    // clips are raised as well as louder ones lowered.
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 1e-6f)
        for (float& v : s) v *= peak / m;
}

float midi(int note) {
    // Note 69 is 440 Hz and 12 steps double it, so 81 gives 880 and 57 gives 220.
    return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f);
}

// The engine's loop: 30 whole firing cycles near 63 Hz.
size_t engine_frames(int rate) {
    // Rounding one cycle to whole samples first keeps the loop seamless: 44100 Hz gives 700
    // samples a cycle and 21000 in all. The count of 30 must stay even, because every second
    // firing differs and the pattern spans two cycles.
    return size_t(std::lround(rate / 63.0)) * 30;
}

// The engine: a loop of whole firing cycles so that it repeats without a seam; its pitch
// follows the source's pitch through resampling.
void engine(Synth& s) {
    auto& b = s.data();
    // Replaces the buffer sized from seconds, which may differ from whole cycles by rounding.
    b.assign(engine_frames(s.rate()), 0.0f);
    const double period = double(b.size()) / 30.0;
    float low = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double p = double(i) / period;
        double c = p - std::floor(p);
        double half = p * 0.5 - std::floor(p * 0.5);  // every other firing is weaker
        // A burst that decays within its firing cycle, from 1 to about 0.007, or from 0.7 on the
        // weaker ones.
        float pulse = float(std::exp(-c * 5.0) * (half < 0.5 ? 1.0 : 0.7));
        float tone =
            float(0.55 * std::sin(kTau * p) + 0.3 * (2 * c - 1) + 0.25 * std::sin(kTau * half));
        // Low-passed noise, scaled by the pulse below so that the hiss comes in puffs with the
        // firings.
        low += (s.white() - low) * 0.08f;
        b[i] = tone * (0.55f + 0.45f * pulse) + low * 0.25f * pulse;
    }
}

void menu_music(Synth& s) {
    // 120 beats a minute, 16 beats: a bass line and an arpeggio over I-vi-IV-V.
    const float beat = 0.5f;
    // MIDI notes C3, A2, F2 and G2, one per bar.
    const int roots[4] = {48, 45, 41, 43};
    for (int bar = 0; bar < 4; ++bar) {
        int r = roots[bar];
        for (int k = 0; k < 4; ++k) {
            float at = float(bar * 4 + k) * beat;
            s.note(at, beat * 0.9f, midi(r - 12), midi(r - 12), 0.5f, Wave::triangle, 0.01f, 0.5f);
            const int arp[4] = {0, 7, 12, 16};
            int third = (bar == 1) ? 15 : 16;  // minor on vi
            for (int j = 0; j < 2; ++j) {
                // Two steps per beat run through the four entries twice a bar. In bar 1 the top
                // step 16 becomes 15: 45 + 12 + 15 = 72, a C, which makes the chord A minor.
                int step = arp[(k * 2 + j) % 4];
                if (step == 16) step = third;
                s.note(at + float(j) * beat * 0.5f, beat * 0.45f, midi(r + 12 + step),
                       midi(r + 12 + step), 0.18f, Wave::square, 0.005f, 0.2f);
            }
        }
    }
}

void race_music(Synth& s) {
    // 140 beats a minute, 32 beats: a driving eighth-note bass and a lead over i-VI-III-VII.
    // Every note ends before the next bar line, so the loop joins without a click.
    const float beat = 60.0f / 140.0f;
    // Each root holds for two bars; lead gives one note per beat.
    const int roots[8] = {45, 45, 41, 41, 48, 48, 43, 43};
    const int lead[8][4] = {{69, 72, 76, 72}, {74, 72, 71, 69}, {69, 72, 77, 76}, {74, 72, 69, 72},
                            {72, 76, 79, 76}, {74, 72, 71, 72}, {71, 74, 79, 74}, {71, 69, 67, 71}};
    for (int bar = 0; bar < 8; ++bar) {
        int r = roots[bar];
        for (int k = 0; k < 8; ++k) {
            float at = (float(bar) * 4 + float(k) * 0.5f) * beat;
            // The fourth and eighth notes of the bar jump an octave: with root 45 the bass plays
            // 33, and 45 on those two.
            int n = r - 12 + ((k % 4 == 3) ? 12 : 0);
            s.note(at, beat * 0.45f, midi(n), midi(n), 0.45f, Wave::saw, 0.004f, 0.4f);
        }
        for (int k = 0; k < 4; ++k) {
            float at = (float(bar) * 4 + float(k)) * beat;
            s.note(at, beat * 0.9f, midi(lead[bar][k]), midi(lead[bar][k]), 0.2f, Wave::square,
                   0.01f, 0.5f);
            // The second and fourth beats are louder, giving a backbeat.
            s.noise(at, 0.05f, 6000, 3000, k % 2 ? 0.25f : 0.12f, 0.0005f);  // hats
        }
        // A sine dropping quickly from 110 to 45 Hz sounds like a drum; the next line repeats it
        // more softly on beat three.
        s.note(float(bar) * 4 * beat, 0.25f, 110, 45, 0.6f, Wave::sine);  // kick on the one
        s.note((float(bar) * 4 + 2) * beat, 0.25f, 110, 45, 0.5f, Wave::sine);
    }
}

// One recipe: make fills a Synth of this many seconds, then the result is scaled so that its
// loudest sample is at peak. A make that resizes the buffer needs frames too, or a silent bank
// would report another length.
struct ClipSpec {
    const char* name;
    float seconds;
    float peak;
    std::function<void(Synth&)> make;
    size_t (*frames)(int rate) = nullptr;  // the length, where `seconds` does not give it
};

// The game's sounds. Scenes name these in AudioSource::clip and play_one_shot.
const std::vector<ClipSpec>& table() {
    // Built on the first call and kept, so the references and name pointers handed out stay valid.
    static const std::vector<ClipSpec> t = {
        // Ride.
        {"engine", 30.0f / 63.0f, 0.6f, engine, engine_frames},
        {"bike_pass", 2.5f, 0.6f,
         [](Synth& s) {
             // The plateau lasts 2.5 * 0.3 = 0.75 s and the attack 0.9 s, so the sound swells
             // until 0.75 s and then falls away while the pitch sinks.
             s.note(0, 2.5f, 120, 80, 0.6f, Wave::saw, 0.9f, 0.3f);
             s.note(0, 2.5f, 60, 40, 0.5f, Wave::sine, 0.9f, 0.3f);
         }},
        {"hit", 0.3f, 0.8f,
         [](Synth& s) {
             s.noise(0, 0.25f, 1500, 200, 0.9f);
             s.note(0, 0.3f, 130, 55, 0.8f, Wave::sine);
         }},
        {"crash", 1.4f, 0.9f,
         [](Synth& s) {
             s.noise(0, 1.4f, 5000, 250, 1.0f, 0.001f, 0.05f);
             s.note(0, 0.5f, 90, 35, 0.9f, Wave::sine);
             s.note(0.02f, 0.35f, 523, 500, 0.25f, Wave::square);
             s.note(0.14f, 0.4f, 740, 700, 0.2f, Wave::square);
             s.note(0.33f, 0.5f, 1010, 980, 0.15f, Wave::square);
         }},
        {"boost", 1.0f, 0.75f,
         [](Synth& s) {
             s.noise(0, 1.0f, 300, 6000, 0.9f, 0.3f, 0.4f);
             s.note(0, 1.0f, 110, 330, 0.3f, Wave::saw, 0.2f, 0.4f);
         }},
        {"slowmo", 1.2f, 0.7f,
         [](Synth& s) {
             // Three octaves down in 1.2 s, one every 0.4 s. The second voice glides by the same
             // ratio and so stays an octave below.
             s.note(0, 1.2f, 880, 110, 0.6f, Wave::sine, 0.05f, 0.5f);
             s.note(0, 1.2f, 440, 55, 0.3f, Wave::triangle, 0.05f, 0.5f);
         }},
        // Pickups.
        {"coin", 0.33f, 0.6f,
         [](Synth& s) {
             s.note(0, 0.08f, 988, 988, 0.5f, Wave::square, 0.002f, 0.8f);
             s.note(0.08f, 0.25f, 1319, 1319, 0.5f, Wave::square, 0.002f, 0.2f);
         }},
        {"fuel", 0.45f, 0.6f,
         [](Synth& s) {
             for (int k = 0; k < 3; ++k)
                 s.note(float(k) * 0.1f, 0.1f, 300.0f + 80.0f * float(k), 650, 0.6f, Wave::sine);
             s.note(0.3f, 0.15f, 880, 880, 0.4f, Wave::triangle);
         }},
        {"star", 0.6f, 0.6f,
         [](Synth& s) {
             const float f[4] = {1047, 1319, 1568, 2093};
             for (int k = 0; k < 4; ++k)
                 s.note(float(k) * 0.07f, 0.6f - float(k) * 0.07f, f[k], f[k], 0.35f,
                        Wave::triangle);
         }},
        {"checkpoint", 0.75f, 0.6f,
         [](Synth& s) {
             s.bell(0, 0.6f, 880, 0.6f);
             s.bell(0.15f, 0.6f, 1175, 0.6f);
         }},
        {"health", 0.5f, 0.6f,
         [](Synth& s) {
             s.note(0, 0.35f, 523, 1046, 0.5f, Wave::triangle, 0.01f, 0.6f);
             s.note(0.3f, 0.2f, 1046, 1046, 0.4f, Wave::sine);
         }},
        {"shield", 0.6f, 0.6f,
         [](Synth& s) {
             s.note(0, 0.6f, 660, 680, 0.4f, Wave::triangle, 0.02f, 0.5f);
             s.note(0, 0.6f, 990, 1010, 0.3f, Wave::sine, 0.02f, 0.5f);
             s.note(0.1f, 0.5f, 1320, 1360, 0.2f, Wave::sine, 0.02f, 0.3f);
         }},
        {"token", 0.5f, 0.6f,
         [](Synth& s) {
             s.note(0, 0.1f, 784, 784, 0.4f, Wave::square, 0.002f, 0.6f);
             s.note(0.1f, 0.1f, 1047, 1047, 0.4f, Wave::square, 0.002f, 0.6f);
             s.note(0.2f, 0.3f, 1568, 1568, 0.4f, Wave::square, 0.002f, 0.3f);
         }},
        {"charge", 0.4f, 0.6f,
         [](Synth& s) { s.note(0, 0.4f, 400, 1600, 0.5f, Wave::triangle, 0.01f, 0.6f); }},
        {"stunt", 0.6f, 0.6f,
         [](Synth& s) {
             const int n[4] = {67, 72, 76, 79};
             for (int k = 0; k < 4; ++k)
                 s.note(float(k) * 0.08f, 0.3f, midi(n[k]), midi(n[k]), 0.35f, Wave::triangle);
             s.noise(0, 0.6f, 800, 4000, 0.3f, 0.1f, 0.3f);
         }},
        {"denied", 0.35f, 0.55f,
         [](Synth& s) {
             s.note(0, 0.12f, 220, 220, 0.5f, Wave::square, 0.002f, 0.7f);
             s.note(0.14f, 0.2f, 196, 196, 0.5f, Wave::square, 0.002f, 0.6f);
         }},
        // Race and menu jingles.
        {"win", 1.8f, 0.7f,
         [](Synth& s) {
             const int n[4] = {72, 76, 79, 84};
             for (int k = 0; k < 3; ++k)
                 s.note(float(k) * 0.15f, 0.3f, midi(n[k]), midi(n[k]), 0.4f, Wave::square, 0.004f,
                        0.5f);
             // The run of three notes ends in a held chord of C, E and a low C, finishing at 1.75
             // s, inside the clip's 1.8.
             s.note(0.45f, 1.3f, midi(84), midi(84), 0.4f, Wave::square, 0.004f, 0.4f);
             s.note(0.45f, 1.3f, midi(76), midi(76), 0.3f, Wave::triangle, 0.004f, 0.4f);
             s.note(0.45f, 1.3f, midi(60), midi(60), 0.4f, Wave::triangle, 0.004f, 0.4f);
         }},
        {"lose", 1.8f, 0.7f,
         [](Synth& s) {
             const int n[3] = {67, 66, 65};
             for (int k = 0; k < 3; ++k)
                 s.note(float(k) * 0.3f, 0.32f, midi(n[k]), midi(n[k]), 0.45f, Wave::triangle,
                        0.01f, 0.6f);
             s.note(0.9f, 0.9f, midi(64), midi(62), 0.45f, Wave::triangle, 0.01f, 0.4f);
             s.note(0.9f, 0.9f, midi(40), midi(40), 0.4f, Wave::sine, 0.01f, 0.4f);
         }},
        {"menu_music", 8.0f, 0.5f, menu_music},
        {"race_music", 96.0f / 7.0f, 0.5f, race_music},
        {"wheel_tick", 0.02f, 0.5f,
         [](Synth& s) {
             s.noise(0, 0.012f, 6000, 3000, 0.8f, 0.0005f);
             s.note(0, 0.015f, 2500, 2000, 0.5f, Wave::sine, 0.0005f);
         }},
        {"click", 0.05f, 0.5f,
         [](Synth& s) {
             s.note(0, 0.04f, 1500, 900, 0.6f, Wave::sine, 0.001f);
             s.noise(0, 0.01f, 4000, 2000, 0.3f, 0.0005f);
         }},
        // Commentary stings: short beep phrases under the spoken words.
        {"sting_welcome", 0.5f, 0.5f,
         [](Synth& s) {
             const int n[3] = {72, 76, 79};
             for (int k = 0; k < 3; ++k)
                 s.note(float(k) * 0.13f, 0.14f, midi(n[k]), midi(n[k]), 0.4f, Wave::square, 0.003f,
                        0.6f);
         }},
        {"sting_start", 1.2f, 0.5f,
         [](Synth& s) {
             for (int k = 0; k < 3; ++k)
                 s.note(float(k) * 0.25f, 0.12f, 440, 440, 0.4f, Wave::square, 0.003f, 0.7f);
             s.note(0.75f, 0.45f, 880, 880, 0.4f, Wave::square, 0.003f, 0.6f);
         }},
        {"sting_lap", 0.4f, 0.5f,
         [](Synth& s) {
             s.note(0, 0.14f, 659, 659, 0.4f, Wave::square, 0.003f, 0.6f);
             s.note(0.15f, 0.25f, 880, 880, 0.4f, Wave::square, 0.003f, 0.5f);
         }},
        {"sting_last_lap", 0.6f, 0.5f,
         [](Synth& s) {
             for (int k = 0; k < 4; ++k) {
                 float f = (k % 2) ? 659.0f : 880.0f;
                 s.note(float(k) * 0.13f, 0.12f, f, f, 0.4f, Wave::square, 0.003f, 0.7f);
             }
         }},
        {"sting_finish", 1.0f, 0.5f,
         [](Synth& s) {
             const int n[4] = {72, 76, 79, 84};
             for (int k = 0; k < 4; ++k)
                 s.note(float(k) * 0.12f, k == 3 ? 0.6f : 0.13f, midi(n[k]), midi(n[k]), 0.4f,
                        Wave::square, 0.003f, 0.6f);
         }},
        {"sting_boost", 0.5f, 0.5f,
         [](Synth& s) { s.note(0, 0.5f, 392, 784, 0.4f, Wave::square, 0.003f, 0.7f); }},
        // Splash scene.
        {"title", 1.6f, 0.6f,
         [](Synth& s) {
             for (int n : {48, 55, 60, 64})
                 s.note(0, 1.6f, midi(n), midi(n), 0.25f, Wave::saw, 0.4f, 0.4f);
         }},
        {"studio_logo", 0.9f, 0.6f,
         [](Synth& s) {
             s.bell(0, 0.8f, 659, 0.5f);
             s.bell(0.12f, 0.78f, 988, 0.5f);
         }},
        {"typing", 1.2f, 0.5f,
         [](Synth& s) {
             // Uneven gaps, so that the clicks sound like a hand on keys and not like a machine.
             const float at[8] = {0.0f, 0.13f, 0.27f, 0.36f, 0.52f, 0.66f, 0.79f, 0.95f};
             for (float a : at) s.noise(a, 0.02f, 5000, 2500, 0.7f, 0.0005f);
         }},
        {"shine", 0.6f, 0.5f,
         [](Synth& s) {
             s.note(0, 0.6f, 1200, 4000, 0.4f, Wave::sine, 0.05f, 0.3f);
             s.noise(0, 0.6f, 3000, 9000, 0.15f, 0.1f, 0.2f);
         }},
    };
    return t;
}

// The spoken commentary: each clip is a sting with the words over it. The words come from
// "<name>.wav" in the speech folder, made at build time from content/audio/speech.txt.
struct Commentary {
    const char* name;
    // Must name a clip in table(), because made() looks it up among the clips built before the
    // commentary. Several entries may share one sting.
    const char* sting;
};
constexpr Commentary kCommentary[] = {
    {"commentary_welcome", "sting_welcome"},
    {"commentary_start", "sting_start"},
    {"commentary_lap", "sting_lap"},
    {"commentary_last_lap", "sting_last_lap"},
    {"commentary_finish", "sting_finish"},
    {"commentary_boost", "sting_boost"},
    {"commentary_checkpoint", "checkpoint"},
    {"commentary_star", "star"},
    {"commentary_health", "health"},
    {"commentary_shield", "shield"},
    {"commentary_fuel", "fuel"},
    {"commentary_token", "token"},
    {"commentary_charge", "charge"},
    {"commentary_no_boost", "denied"},
    {"commentary_no_slowmo", "denied"},
    {"commentary_stunt", "stunt"},
};

// Reads a WAV file as mono floats at `rate`; false with the reason in `problem`.
bool read_speech(const std::string& path, int rate, std::vector<float>& out, std::string& problem) {
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
        problem = path + ": expected a PCM WAV file (" + SDL_GetError() + ")";
        return false;
    }
    // One stream converts sample format, channel count and rate together, to mono floats at the
    // bank's rate.
    SDL_AudioStream* st =
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, rate);
    // The flush makes the stream give out the samples its resampler holds back; without it the end
    // of the words would be missing from the count below.
    bool ok = st && SDL_AudioStreamPut(st, buf, int(len)) == 0 && SDL_AudioStreamFlush(st) == 0;
    if (ok) {
        out.resize(size_t(SDL_AudioStreamAvailable(st)) / sizeof(float));
        int got = SDL_AudioStreamGet(st, out.data(), int(out.size() * sizeof(float)));
        ok = got >= 0;
        // Shrinks to what was really delivered; Get returns bytes, or a negative number on
        // failure.
        out.resize(ok ? size_t(got) / sizeof(float) : 0);
    }
    // The message is taken before the frees, which come after it on success and failure alike.
    if (!ok) problem = path + ": cannot convert its samples (" + SDL_GetError() + ")";
    if (st) SDL_FreeAudioStream(st);
    SDL_FreeWAV(buf);
    return ok;
}

// The words start this far into the sting.
size_t words_lead(int rate) {
    // 5292 samples at 44100 Hz.
    return size_t(0.12 * rate);
}

size_t spoken_frames(size_t sting, size_t words, int rate) {
    // The longer of the two decides: a sting of 22050 samples and words of 40000 give 45292. The
    // silent bank calls this as well, so its timing matches the audible one.
    return std::max(sting, words_lead(rate) + words);
}

// The sting, and the words 0.12 s after it starts, with a short fade at both ends of the
// words so that the cut of the synthesizer's silence never clicks.
std::vector<float> with_words(const std::vector<float>& sting, std::vector<float> words, int rate) {
    const size_t lead = words_lead(rate), fade = size_t(0.006 * rate);
    // Works from both ends at once, 264 samples at 44100 Hz, with the outermost ones set to 0. The
    // size check keeps words shorter than the fade within bounds.
    for (size_t i = 0; i < fade && i < words.size(); ++i) {
        float g = float(i) / float(fade);
        words[i] *= g;
        words[words.size() - 1 - i] *= g;
    }
    // Brings recordings of any loudness to one level before mixing. A sting with a peak of 0.5
    // then lies at 0.225 under words at 1.
    normalize(words, 1.0f);
    std::vector<float> out(spoken_frames(sting.size(), words.size(), rate), 0.0f);
    for (size_t i = 0; i < sting.size(); ++i) out[i] += sting[i] * 0.45f;
    for (size_t i = 0; i < words.size(); ++i) out[lead + i] += words[i];
    // The sum can exceed 1 where both overlap; this brings it back within range.
    normalize(out, 0.75f);
    return out;
}

}  // namespace

std::string AudioClipBank::speech_dir() {
#ifdef SKV_SPEECH_DIR
    return SKV_SPEECH_DIR;
#else
    return "";
#endif
}

AudioClipBank AudioClipBank::synthesized(int sample_rate, const std::string& speech) {
    return made(sample_rate, speech, true);
}

AudioClipBank AudioClipBank::silent(int sample_rate, const std::string& speech) {
    return made(sample_rate, speech, false);
}

AudioClipBank AudioClipBank::made(int sample_rate, const std::string& speech, bool sound) {
    AudioClipBank bank;
    bank.clips_.reserve(table().size() + std::size(kCommentary));
    for (const ClipSpec& spec : table()) {
        if (!sound) {
            // Must equal the length the audible branch produces, hence the clip's own function or
            // the one the Synth constructor uses.
            size_t n =
                spec.frames ? spec.frames(sample_rate) : Synth::frames(sample_rate, spec.seconds);
            bank.clips_.push_back({spec.name, sample_rate, {}, n});
            continue;
        }
        // A new Synth per clip restarts the noise from its seed, so adding or moving an entry does
        // not change how the others sound.
        Synth s(sample_rate, spec.seconds);
        spec.make(s);
        normalize(s.data(), spec.peak);
        bank.clips_.push_back({spec.name, sample_rate, std::move(s.data())});
    }
    for (const Commentary& c : kCommentary) {
        // Points into clips_, so the sting is copied into the new clip before the push_back at the
        // end of the loop.
        const AudioClip* sting = bank.find(c.sting);
        AudioClip clip{c.name, sample_rate, sting ? sting->samples : std::vector<float>{},
                       sting ? sting->silent_frames : 0};
        std::string path = speech.empty() ? "" : speech + "/" + c.name + ".wav";
        std::vector<float> words;
        std::string problem;
        if (!path.empty() && std::filesystem::exists(path)) {
            // A missing file is no problem and leaves the plain sting; one that cannot be read
            // does the same but is noted in problems_. The silent bank reads the files too,
            // because the words decide the length.
            if (read_speech(path, sample_rate, words, problem) && !words.empty()) {
                if (sound)
                    clip.samples = with_words(clip.samples, std::move(words), sample_rate);
                else
                    clip.silent_frames = spoken_frames(clip.frames(), words.size(), sample_rate);
                // Counts the commentary clips that really got words.
                ++bank.spoken_;
            } else if (!problem.empty()) {
                bank.problems_.push_back(problem);
            }
        }
        bank.clips_.push_back(std::move(clip));
    }
    return bank;
}

std::vector<std::string_view> AudioClipBank::commentary_names() {
    std::vector<std::string_view> out;
    // The views refer to string literals and stay valid for the whole run.
    for (const Commentary& c : kCommentary) out.push_back(c.name);
    return out;
}

std::vector<std::string_view> AudioClipBank::names() {
    std::vector<std::string_view> out;
    // Same order as made() stores the clips: the table first, then the commentary.
    for (const ClipSpec& spec : table()) out.push_back(spec.name);
    for (const Commentary& c : kCommentary) out.push_back(c.name);
    return out;
}

void AudioClipBank::add(AudioClip clip) {
    // A clip with a known name is replaced in its place, so the bank keeps one per name and
    // pointers from find() see the new sound.
    for (AudioClip& c : clips_)
        if (c.name == clip.name) {
            c = std::move(clip);
            return;
        }
    // Growing the list can move the clips, so pointers got from find() before this must be fetched
    // again.
    clips_.push_back(std::move(clip));
}

const AudioClip* AudioClipBank::find(std::string_view name) const {
    // A linear search; an unknown name gives null, which the caller has to check.
    for (const AudioClip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace skv
