// The audio mixer: 8 looping sources with their own pitches mixed at 48 kHz stereo, one world
// step's worth (800 frames) at a time. The "cpu_share_percent" counter is the share of one core
// that real-time mixing takes; "allocs_per_step" must stay 0.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "alloc_counter.hpp"
#include "common/audio_source.hpp"
#include "common/world.hpp"
#include "platform/audio_clip_bank.hpp"
#include "platform/audio_mixer.hpp"

namespace {

using namespace skv;

void BM_MixEightSources48k(benchmark::State& state) {
    constexpr int kRate = 48000, kFrames = kRate / 60;
    AudioClipBank bank = AudioClipBank::synthesized(kRate, "");
    AudioMixer mixer(bank, kRate);
    World world;
    const char* clips[] = {"engine",           "race_music", "menu_music", "crash",
                           "commentary_start", "boost",      "slowmo",     "star"};
    for (int i = 0; i < 8; ++i) {
        AudioSource& s = world.create_object("speaker").add_component<AudioSource>();
        s.clip = clips[i];
        s.loop = true;
        s.pitch = 0.8f + 0.2f * float(i);
        s.play();
    }
    world.finish_setup();
    std::vector<float> out(size_t(kFrames) * 2);
    mixer.update(world, out.data(), kFrames);
    uint64_t allocs = bench::allocation_count();
    auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        mixer.update(world, out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    double steps = double(state.iterations());
    state.counters["allocs_per_step"] = double(bench::allocation_count() - allocs) / steps;
    // Each step mixes 1/60 s of sound; its time over 1/60 s is the share of a core.
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.counters["cpu_share_percent"] = 100.0 * seconds / (steps / 60.0);
}
BENCHMARK(BM_MixEightSources48k);

}  // namespace

BENCHMARK_MAIN();
