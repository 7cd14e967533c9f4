#pragma once
// Seeded random numbers; both ends of every range are included.

#include <cstdint>

namespace skv {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t next_u64();
    // Integer in [a, b], both included; a > b swaps the ends.
    int range_int(int a, int b);
    // Real number in [a, b], both included.
    float range_float(float a, float b);
    // Real number in [0, 1].
    float value();
    uint64_t seed() const { return seed_; }

  private:
    uint64_t seed_ = 0;
    uint64_t s_[4] = {};
};

}  // namespace skv
