/*
 * Produces repeatable random numbers: reseed spreads one seed over four state words, next_u64
 * steps them, and the other draws are mapped from its output. The same seed and the same order of
 * calls give the same sequence.
 */
#include "common/random.hpp"

#include <utility>

namespace skv {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must lie between 1 and 63, since a shift by 64 is undefined.
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::reseed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    // Each call advances x, so the four words differ and cannot all be zero, a state the generator
    // would never leave.
    for (auto& s : s_) s = splitmix(x);
}

uint64_t Random::next_u64() {
    // xoshiro256**
    uint64_t result = rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range_int(int a, int b) {
    if (a > b) std::swap(a, b);
    uint64_t span = uint64_t(int64_t(b) - int64_t(a)) + 1;
    // Rejection keeps the draw uniform.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // limit is a multiple of span, so each remainder is equally likely. For a span of 10, only the
    // six highest 64-bit values are drawn again.
    do {
        r = next_u64();
    } while (r >= limit);
    return int(int64_t(a) + int64_t(r % span));
}

float Random::value() {
    // 24 bits over [0, 2^24], so that both 0 and 1 can come out.
    uint64_t r = next_u64() % ((1u << 24) + 1);
    return float(double(r) / double(1u << 24));
}

float Random::range_float(float a, float b) {
    return a + (b - a) * value();
}

}  // namespace skv
