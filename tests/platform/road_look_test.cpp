// The road look the renderer paints against the road texture's own pixels.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/road_look.hpp"

namespace skv {
namespace {

TEST(RoadLook, MatchesEveryTexelOfTheRoadTexture) {
    for (int size : {256, 64}) {
        const TextureRef t = make_road_texture(size);
        ASSERT_EQ(t->width, size);
        const RoadLook look;
        int off = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Color c = look.texel(x, y, size);
                const uint8_t* p = &t->rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
                const float want[4] = {c.r, c.g, c.b, c.a};
                // A byte rounded from a float is up to half a level away from it; the extra 0.01
                // absorbs float error. Misses are counted so that a wrong pattern gives one
                // failure per size, not thousands.
                for (int k = 0; k < 4; ++k)
                    if (std::fabs(want[k] * 255.0f - float(p[k])) > 0.51f) ++off;
            }
        EXPECT_EQ(off, 0) << "size " << size;
    }
}

TEST(RoadLook, GrainSpreadsOverItsRange) {
    double sum = 0;
    float lo = 1, hi = 0;
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            const float g = RoadLook::grain(x, y);
            ASSERT_GE(g, 0.0f);
            ASSERT_LT(g, 1.0f);
            sum += g;
            lo = std::min(lo, g);
            hi = std::max(hi, g);
        }
    // The sum covers 64 x 64 = 4096 samples. Evenly spread values would put about 41 of them in
    // the lowest hundredth and as many in the highest, so the two limits below leave ample room.
    EXPECT_NEAR(sum / 4096.0, 0.5, 0.02);
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
}

}  // namespace
}  // namespace skv
