// The render scale: settings, driver detection and the automatic stepping, fed with frame
// times of a made-up machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render_scale.hpp"

namespace skv {
namespace {

// A machine whose frame costs a fixed part plus a part that grows with the 3D pass's pixels.
struct Machine {
    double fixed_ms, full_pixels_ms;
    double frame(float scale) const {
        return (fixed_ms + full_pixels_ms * double(scale) * double(scale)) / 1000.0;
    }
};

// Runs frames on a machine; returns the scale at the end.
float run(RenderScale& r, const Machine& m, int frames) {
    for (int i = 0; i < frames; ++i) r.frame(m.frame(r.scale()));
    return r.scale();
}

TEST(RenderScale, SettingsAndDrivers) {
    EXPECT_FALSE(RenderScale().is_auto());
    EXPECT_EQ(RenderScale().scale(), 1.0f);
    EXPECT_TRUE(RenderScale::from_setting(RenderScale::kAuto, false).is_auto());
    EXPECT_TRUE(RenderScale::from_setting(RenderScale::kByDriver, true).is_auto());
    EXPECT_FALSE(RenderScale::from_setting(RenderScale::kByDriver, false).is_auto());
    EXPECT_EQ(RenderScale::from_setting(RenderScale::kByDriver, false).scale(), 1.0f);
    EXPECT_EQ(RenderScale::from_setting(0.75f, true).scale(), 0.75f);
    EXPECT_FALSE(RenderScale::from_setting(0.75f, true).is_auto());

    EXPECT_TRUE(RenderScale::software_rasteriser("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(RenderScale::software_rasteriser("Software Rasterizer"));
    EXPECT_TRUE(RenderScale::software_rasteriser("softpipe"));
    EXPECT_FALSE(RenderScale::software_rasteriser("AMD Radeon RX 6600 (radeonsi, navi23)"));
    EXPECT_FALSE(RenderScale::software_rasteriser("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(RenderScale::software_rasteriser(""));
}

TEST(RenderScale, AFixedScaleNeverMoves) {
    RenderScale r = RenderScale::fixed(0.75f);
    EXPECT_EQ(run(r, {40, 60}, 2000), 0.75f);  // 10 fps
    EXPECT_EQ(run(r, {1, 1}, 2000), 0.75f);    // 500 fps
    EXPECT_EQ(r.changes(), 0);
}

TEST(RenderScale, AutoSettlesOnTheLargestStepWithRoom) {
    const struct {
        const char* machine;
        Machine m;
        float settles_at;
    } cases[] = {
        // 1000 fps at full size: straight up to 1.
        {"fast", {0.5, 0.5}, 1.0f},
        // 30 fps at full size, 100 at half: up while the next step predicts 120 fps.
        {"software", {2, 31.3}, 0.5f},
        {"middling", {2, 12}, 0.625f},
        {"quicker", {2, 6}, 0.875f},
        // Below 60 even at the smallest step: it stays there.
        {"slow", {20, 40}, 0.5f},
    };
    for (const auto& c : cases) {
        RenderScale r = RenderScale::automatic();
        EXPECT_EQ(r.scale(), RenderScale::kMin) << c.machine;
        EXPECT_EQ(run(r, c.m, 3000), c.settles_at) << c.machine;
        const int changes = r.changes();
        EXPECT_EQ(run(r, c.m, 20000), c.settles_at) << c.machine;
        EXPECT_EQ(r.changes(), changes) << c.machine << ": it keeps moving";
        if (1.0 / c.m.frame(RenderScale::kMin) >= RenderScale::kTargetFps) {
            EXPECT_GE(1.0 / c.m.frame(r.scale()), RenderScale::kTargetFps) << c.machine;
        }
    }
}

TEST(RenderScale, AutoLowersWhenTheSceneGetsHeavierAndRisesWhenItLightens) {
    RenderScale r = RenderScale::automatic();
    ASSERT_EQ(run(r, {1, 5}, 2000), 1.0f);
    // The track fills up: 40 fps at full size; down step by step until 60 is met.
    const Machine heavy{4, 21};
    int frames_below = 0;
    for (int i = 0; i < 2000; ++i) {
        if (1.0 / heavy.frame(r.scale()) < RenderScale::kTargetFps) ++frames_below;
        r.frame(heavy.frame(r.scale()));
    }
    EXPECT_GE(1.0 / heavy.frame(r.scale()), RenderScale::kTargetFps);
    EXPECT_LT(r.scale(), 1.0f);
    EXPECT_LT(frames_below, 5 * (RenderScale::kWindow + RenderScale::kSettle));
    // Light again: back up to full size.
    EXPECT_EQ(run(r, {1, 5}, 5000), 1.0f);
}

TEST(RenderScale, ASceneThatSlowlyGetsHeavierNeverDropsUnder60) {
    // Traffic builds up over a minute: from 166 fps to 40 fps at full size. The scale steps
    // down while the rate is still above 60, so no frame is slower than that.
    RenderScale r = RenderScale::automatic();
    ASSERT_EQ(run(r, {1, 5}, 2000), 1.0f);
    int frames_below = 0;
    const int frames = 60 * 60;
    for (int i = 0; i < frames; ++i) {
        const double k = double(i) / frames;
        const Machine m{1 + 3 * k, 5 + 16 * k};
        if (1.0 / m.frame(r.scale()) < RenderScale::kTargetFps) ++frames_below;
        r.frame(m.frame(r.scale()));
    }
    EXPECT_EQ(frames_below, 0);
    EXPECT_LT(r.scale(), 0.75f);
}

TEST(RenderScale, AStepUpThatFailsWaitsLongerEachTime) {
    // The prediction is wrong on this machine: the next step costs much more than its
    // pixels (a cliff), so each step up has to be taken back.
    auto cliff = [](float s) { return s > 0.6f ? 1.0 / 40 : 1.0 / 200; };
    RenderScale r = RenderScale::automatic();
    double t = 0;
    std::vector<double> ups;
    float last = r.scale();
    while (t < 300) {
        double dt = cliff(r.scale());
        r.frame(dt);
        t += dt;
        if (r.scale() > last) ups.push_back(t);
        last = r.scale();
    }
    ASSERT_GE(ups.size(), 3u);
    // The hold doubles up to its longest.
    for (size_t i = 2; i < std::min<size_t>(ups.size(), 6); ++i)
        EXPECT_GT(ups[i] - ups[i - 1], 1.5 * (ups[i - 1] - ups[i - 2])) << "step up " << i;
    // Bounded: at most one try a minute once the hold is at its longest.
    EXPECT_LT(ups.size(), 12u);
    EXPECT_EQ(r.scale(), RenderScale::kMin);
}

TEST(RenderScale, StallsAndNonsenseTimesAreLeftOut) {
    RenderScale r = RenderScale::automatic();
    ASSERT_EQ(run(r, {0.5, 0.5}, 1000), 1.0f);
    // A scene load: a few long frames between fast ones do not lower the scale.
    for (int i = 0; i < 200; ++i) r.frame(i % 20 == 0 ? 0.8 : 0.002);
    for (double bad : {0.0, -1.0, std::nan("")}) r.frame(bad);
    EXPECT_EQ(r.scale(), 1.0f);
}

}  // namespace
}  // namespace skv
