#pragma once
// A mono sound held in memory.

#include <cstddef>
#include <string>
#include <vector>

namespace skv {

struct AudioClip {
    std::string name;
    int sample_rate = 44100;
    std::vector<float> samples;  // -1..1
    size_t silent_frames = 0;    // the length of a clip kept without samples (timing only)
    size_t frames() const { return samples.empty() ? silent_frames : samples.size(); }
    float seconds() const { return sample_rate > 0 ? float(frames()) / float(sample_rate) : 0; }
};

}  // namespace skv
