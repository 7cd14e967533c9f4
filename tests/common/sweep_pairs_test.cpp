#include "common/sweep_pairs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/random.hpp"

namespace skv {
namespace {

using Found = std::vector<std::pair<size_t, size_t>>;

bool extents_meet(const SweepPairs::Box& a, const SweepPairs::Box& b) {
    const float alo = a.center.x - a.reach.x, ahi = a.center.x + a.reach.x;
    const float blo = b.center.x - b.reach.x, bhi = b.center.x + b.reach.x;
    return blo <= ahi && alo <= bhi &&
           std::fabs(b.center.y - a.center.y) <= a.reach.y + b.reach.y &&
           std::fabs(b.center.z - a.center.z) <= a.reach.z + b.reach.z;
}

// Every pair of present boxes, one by one.
Found brute_force(const std::vector<SweepPairs::Box>& boxes) {
    Found f;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].present && boxes[j].present && extents_meet(boxes[i], boxes[j]))
                f.emplace_back(i, j);
    return f;
}

Found swept(SweepPairs& sweep, const std::vector<SweepPairs::Box>& boxes) {
    Found f;
    for (size_t k = 0; k < boxes.size(); ++k) sweep.box(k) = boxes[k];
    sweep.find([&](size_t i, size_t j) { f.emplace_back(std::min(i, j), std::max(i, j)); });
    std::sort(f.begin(), f.end());
    return f;
}

// Scenes like a race's: boxes on a few roads crossing the world along x and z (many share
// their x extent), some stacked on one spot, moving a little each step, some absent, boxes
// coming and going in the middle of the list.
struct Scene {
    uint32_t seed;
    int boxes;
    float step;  // how far a box moves per step
};

class SweepPairsScenes : public ::testing::TestWithParam<Scene> {};

TEST_P(SweepPairsScenes, FindExactlyThePairsOfTheBruteForce) {
    const Scene sc = GetParam();
    Random rnd(sc.seed);
    auto make = [&] {
        SweepPairs::Box b;
        const int road = int(rnd.range_int(0, 3));
        const float along = rnd.range_float(-300, 300), lane = float(rnd.range_int(-1, 1)) * 5;
        b.center = road == 0   ? Vec3{lane, 0, along}
                   : road == 1 ? Vec3{along, 0, 200 + lane}
                   : road == 2 ? Vec3{400 + lane, rnd.range_float(-2, 2), along}
                               : Vec3{10, 1, 10};  // a heap of boxes on one spot
        b.reach = {rnd.range_float(0, 4), rnd.range_float(0.5f, 3), rnd.range_float(0, 6)};
        b.present = rnd.value() < 0.9f;
        return b;
    };
    std::vector<SweepPairs::Box> boxes;
    SweepPairs sweep;
    for (int i = 0; i < sc.boxes; ++i) {
        boxes.push_back(make());
        sweep.push_back();
    }
    size_t total = 0;
    for (int frame = 0; frame < 200; ++frame) {
        for (SweepPairs::Box& b : boxes) {
            b.center = b.center + Vec3{rnd.range_float(-sc.step, sc.step), 0,
                                       rnd.range_float(-sc.step, sc.step)};
            if (rnd.value() < 0.02f) b.present = !b.present;
        }
        // Now and then a box goes from anywhere in the list, and new ones come at its end.
        if (frame % 3 == 0 && !boxes.empty()) {
            const size_t k = size_t(rnd.range_int(0, int(boxes.size()) - 1));
            boxes.erase(boxes.begin() + std::ptrdiff_t(k));
            sweep.erase(k);
        }
        if (frame % 4 == 0)
            for (int i = 0, n = rnd.range_int(1, 3); i < n; ++i) {
                boxes.push_back(make());
                sweep.push_back();
            }
        // A scene's load: the whole list anew.
        if (frame == 100) {
            sweep.clear();
            for (SweepPairs::Box& b : boxes) {
                b = make();
                sweep.push_back();
            }
        }
        ASSERT_EQ(sweep.size(), boxes.size());
        const Found want = brute_force(boxes);
        ASSERT_EQ(swept(sweep, boxes), want) << "seed " << sc.seed << " frame " << frame;
        total += want.size();
    }
    EXPECT_GT(total, 200u);  // the scenes are busy
}

INSTANTIATE_TEST_SUITE_P(Seeds, SweepPairsScenes,
                         ::testing::Values(Scene{1, 40, 0.5f}, Scene{2, 120, 0.5f},
                                           Scene{3, 120, 4}, Scene{17, 200, 1}, Scene{2024, 60, 20},
                                           Scene{99, 300, 0.2f}));

TEST(SweepPairs, TouchingExtentsMeetAndAbsentBoxesMeetNone) {
    SweepPairs sweep;
    std::vector<SweepPairs::Box> boxes = {
        {{0, 0, 0}, {1, 1, 1}, true},
        {{2, 0, 0}, {1, 1, 1}, true},      // touches the first along x
        {{-0.5f, 2, 2}, {1, 1, 1}, true},  // touches the first along y and z
        {{0, 0, 0}, {5, 5, 5}, false},     // absent
    };
    for (size_t i = 0; i < boxes.size(); ++i) sweep.push_back();
    EXPECT_EQ(swept(sweep, boxes), (Found{{0, 1}, {0, 2}}));
    sweep.erase(0);
    boxes.erase(boxes.begin());
    EXPECT_EQ(swept(sweep, boxes), Found{});
}

}  // namespace
}  // namespace skv
