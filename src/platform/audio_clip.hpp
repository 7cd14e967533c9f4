#pragma once
// A mono sound held in memory.

#include <string>
#include <vector>

namespace skv {

struct AudioClip {
    std::string name;
    int sample_rate = 44100;
    std::vector<float> samples;  // -1..1
    float seconds() const {
        return sample_rate > 0 ? float(samples.size()) / float(sample_rate) : 0;
    }
};

}  // namespace skv
