#include "platform/audio_mixer.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "common/world.hpp"

namespace skv {

AudioMixer::AudioMixer(const AudioClipBank& bank, int sample_rate)
    : bank_(bank),
      rate_(sample_rate > 0 ? sample_rate : 44100),
      release_(1.0f - std::exp(-1.0f / (0.1f * float(rate_)))) {
    sources_.reserve(64);
}

void AudioMixer::start(Voice& v, const std::string& clip) {
    v.clip = bank_.find(clip);
    v.position = 0;
    v.playing = v.clip && v.clip->frames() > 0;
    // An unknown clip plays as silence: once, it ends at once; looping, it plays on.
    v.ended = !v.playing && !v.loop;
}

void AudioMixer::sync(World& world) {
    const AudioListenerState& listener = world.statics<AudioListenerState>();
    listener_volume_ = std::max(listener.volume, 0.0f);
    paused_ = listener.paused;
    for (SourceVoice& sv : sources_) sv.seen = false;
    for (AudioSource* src : world.all_of<AudioSource>()) {
        if (src->game_object().destroyed()) continue;
        SourceVoice* sv = nullptr;
        for (SourceVoice& s : sources_)
            if (s.key == src && s.source.get() == src) {
                sv = &s;
                break;
            }
        if (!sv) {
            sources_.push_back({Handle<AudioSource>(src), src, 0, {}, false});
            sv = &sources_.back();
        }
        sv->seen = true;
        Voice& v = sv->voice;
        v.volume = src->volume;
        v.pitch = src->pitch;
        v.loop = src->loop;
        if (!src->is_playing()) {
            v.playing = false;
            v.ended = false;
        } else if (sv->serial != src->play_serial()) {
            start(v, src->clip);
        }
        sv->serial = src->play_serial();
        for (const AudioSource::OneShot& os : src->one_shots) {
            auto free_slot = std::find_if(one_shots_.begin(), one_shots_.end(),
                                          [](const Voice& o) { return !o.playing; });
            if (free_slot == one_shots_.end()) break;  // too many at once: the rest are dropped
            free_slot->loop = false;
            start(*free_slot, os.clip);
            free_slot->ended = false;
            free_slot->volume = os.volume * src->volume;
            free_slot->pitch = src->pitch;
        }
        src->one_shots.clear();
    }
    // Sources that went away take their voices with them.
    std::erase_if(sources_, [](const SourceVoice& s) { return !s.seen || !s.source.get(); });
}

namespace {

// The exponent of the lowest set bit of a positive finite double: x = odd * 2^result.
int low_bit(double x) {
    int e;
    const double m = std::frexp(x, &e);             // x = m * 2^e with 0.5 <= m < 1
    const auto bits = uint64_t(std::ldexp(m, 53));  // exact: a 53-bit integer
    return e - 53 + std::countr_zero(bits);
}

}  // namespace

bool AudioMixer::advance(Voice& v, int frames, double step, double len) {
    // The sample loop adds `step` once per frame and looks at the end before each add and
    // after the last. While the position and the step lie on a common grid of 2^g and the
    // sums stay below 2^(53+g), every add is exact, so k adds are pos + k * step, and the
    // frame where the end comes is found without walking the samples. Otherwise nothing is
    // changed and the caller walks them.
    if (!(step > 0) || !std::isfinite(step) || !(len > 0) || !std::isfinite(len)) return false;
    double pos = v.position;
    if (!(pos >= 0) || !std::isfinite(pos)) return false;
    const int gs = low_bit(step);
    const double step_bound = std::ldexp(1.0, 53 + gs);
    int i = 0;  // the frame of the next look at the end
    for (;;) {
        const int g = pos > 0 ? std::min(low_bit(pos), gs) : gs;
        const double bound = std::ldexp(1.0, 53 + g);
        // Below their bounds as computed, the product and the sum are exact (rounding is
        // monotonic and the bounds are doubles).
        const double run = double(frames - i) * step;
        if (!(run < step_bound)) return false;
        const double last = pos + run;
        if (!(last < bound)) return false;
        if (pos < len && last < len) {
            pos = last;
            break;
        }
        int j = 0;  // adds before the end is seen
        if (pos < len) {
            j = int(std::min(std::ceil((len - pos) / step), double(frames - i)));
            while (j > 0 && pos + double(j - 1) * step >= len) --j;
            while (pos + double(j) * step < len) ++j;
        }
        if (!v.loop) {
            v.playing = false;
            v.ended = true;
            v.position = len;
            return true;
        }
        pos = std::fmod(pos + double(j) * step, len);
        i += j;
    }
    v.position = pos;
    return true;
}

void AudioMixer::render(Voice& v, float* out, int frames, float gain) {
    const std::vector<float>& s = v.clip->samples;
    const double len = double(v.clip->frames());
    if (s.empty()) out = nullptr;  // a silent clip only advances
    const double step = std::clamp(double(v.pitch), 0.0, 8.0) * v.clip->sample_rate / rate_;
    if (step <= 0) return;  // a pitch of zero holds the clip where it is
    if (!out && advance(v, frames, step, len)) return;
    const float g = gain * std::max(v.volume, 0.0f);
    double pos = v.position;
    for (int i = 0; i < frames; ++i) {
        if (pos >= len) {
            if (!v.loop) {
                v.playing = false;
                v.ended = true;
                v.position = len;
                return;
            }
            pos = std::fmod(pos, len);
        }
        if (out) {
            size_t i0 = size_t(pos);
            size_t i1 = i0 + 1 < s.size() ? i0 + 1 : (v.loop ? 0 : i0);
            float frac = float(pos - double(i0));
            float x = (s[i0] + (s[i1] - s[i0]) * frac) * g;
            out[2 * i] += x;
            out[2 * i + 1] += x;
        }
        pos += step;
    }
    if (pos >= len) {
        if (!v.loop) {
            v.playing = false;
            v.ended = true;
            pos = len;
        } else {
            pos = std::fmod(pos, len);
        }
    }
    v.position = pos;
}

void AudioMixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    if (out) std::fill(out, out + size_t(frames) * 2, 0.0f);
    if (paused_) return;  // everything holds where it is
    const float gain = listener_volume_;
    for (SourceVoice& sv : sources_)
        if (sv.voice.playing) render(sv.voice, out, frames, gain);
    for (Voice& v : one_shots_)
        if (v.playing) render(v, out, frames, gain);
    if (out) limit(out, frames);
}

void AudioMixer::limit(float* out, int frames) {
    // Headroom first; then a peak limiter that pulls the gain down at once when a frame
    // would pass the ceiling and lets it come back over about a tenth of a second.
    for (int i = 0; i < frames; ++i) {
        float l = out[2 * i] * kHeadroom, r = out[2 * i + 1] * kHeadroom;
        float peak = std::max(std::fabs(l), std::fabs(r));
        float want = peak > kCeiling ? kCeiling / peak : 1.0f;
        limiter_gain_ = std::min(want, limiter_gain_ + (1.0f - limiter_gain_) * release_);
        out[2 * i] = std::clamp(l * limiter_gain_, -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(r * limiter_gain_, -1.0f, 1.0f);
    }
}

void AudioMixer::report() {
    for (SourceVoice& sv : sources_) {
        AudioSource* src = sv.source.get();
        if (!src) continue;
        Voice& v = sv.voice;
        if (v.clip && v.clip->sample_rate > 0 && (v.playing || v.ended))
            src->time = float(v.position / v.clip->sample_rate);
        if (v.ended) {
            src->mark_finished();
            v.ended = false;
        }
    }
    for (Voice& v : one_shots_) v.ended = false;
}

int AudioMixer::playing_count() const {
    int n = 0;
    for (const SourceVoice& sv : sources_) n += sv.voice.playing ? 1 : 0;
    for (const Voice& v : one_shots_) n += v.playing ? 1 : 0;
    return n;
}

}  // namespace skv
