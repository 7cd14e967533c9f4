/*
 * Steps a pulsing material frame by frame and checks its alpha, which moves by the component's
 * change each frame, turns at 1 and near 0.05, and does not depend on the time scale. Both tests
 * read the list of alphas that one helper returns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "race_flow/alpha_pulse.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

// The alphas of the first frames, starting from a material alpha.
std::vector<float> beat(float start, int frames, float time_scale = 1) {
    World w;
    GameObject& o = w.create_object("edges");
    MeshRenderer& r = o.add_component<MeshRenderer>();
    r.material.color = {0.9f, 0.2f, 0.1f, start};
    o.add_component<heartbeat_petrolground_edges>().change = 0.05f;
    w.clock().set_time_scale(time_scale);
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        w.step(kFrame);
        out.push_back(r.material.color.a);
        // The pulse may touch only the alpha, so the colour must come through unchanged.
        EXPECT_FLOAT_EQ(r.material.color.r, 0.9f);
    }
    return out;
}

TEST(HeartbeatPetrolgroundEdges, SwingsByAStepPerFrameBetweenOpaqueAndAlmostClear) {
    std::vector<float> a = beat(0.5f, 60);
    EXPECT_NEAR(a[0], 0.55f, 1e-4);
    EXPECT_NEAR(a[9], 1.0f, 1e-4);  // ten rises reach opaque
    EXPECT_NEAR(a[10], 0.95f, 1e-4);
    // Down to at or below 0.05, then up again.
    size_t low = 10;
    while (low < a.size() && a[low] > 0.05f + 1e-4f) ++low;
    // From 1.0 at index 9, nineteen falls of 0.05 reach 0.05 at index 28, so 60 frames hold the
    // turn and the value after it.
    ASSERT_LT(low + 1, a.size());
    EXPECT_NEAR(a[low], 0.05f, 1e-4);
    EXPECT_NEAR(a[low + 1], 0.10f, 1e-4);
}

TEST(HeartbeatPetrolgroundEdges, AnOpaqueMaterialFallsFirstAndTheBeatIgnoresTheTimeScale) {
    std::vector<float> a = beat(1, 5, 0);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(a[size_t(i)], 1 - 0.05f * float(i + 1), 1e-4) << i;
}

}  // namespace
}  // namespace skv::test
