/*
 * Runs a timed reveal in 300 worlds, one per seed: with a timer of 2 the feature is still hidden
 * after 119 frames and shown by frame 122, and the revive token must have come up in about a third
 * of the runs.
 */
#include "track/delayed_feature.hpp"

#include <gtest/gtest.h>

#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

TEST(activate_trackover_obj, ShowsTheFeatureAfterItsTimerAndAReviveOneTimeInThree) {
    int revives = 0;
    const int runs = 300;
    for (int seed = 1; seed <= runs; ++seed) {
        World w{uint64_t(seed)};
        GameObject& feature = w.create_object("track_over");
        GameObject& token = w.create_object("revive_obj");
        feature.set_active(false);
        token.set_active(false);
        auto& t = w.create_object("holder").add_component<activate_trackover_obj>();
        t.timer = 2;
        t.track_over = &feature;
        t.revive_obj = &token;
        w.finish_setup();
        test::run_frames(w, 119);
        ASSERT_FALSE(feature.active_self());
        test::run_frames(w, 3);
        ASSERT_TRUE(feature.active_self());
        revives += token.active_self();
    }
    // One in three of 300 runs is 100 tokens; the margin accepts roughly 76 to 124.
    EXPECT_NEAR(double(revives) / runs, 1.0 / 3, 0.08);
}

}  // namespace
}  // namespace skv
