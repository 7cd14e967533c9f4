/*
 * Checks that one candidate at a time bears the name "w", that repeated messages move it across
 * all four candidates, and that an unlisted object keeps its name.
 */
#include "track/wave_point.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

TEST(activate_waving_waypoint, ExactlyOneCandidateIsNamedWAtATime) {
    World w(4);
    std::vector<GameObject*> wps;
    GameObject& bike = w.create_object("bike");
    auto& wave = bike.add_component<activate_waving_waypoint>();
    for (int i = 0; i < 4; ++i) {
        wps.push_back(&w.create_object("Waypoint"));
        // Filled in the same order as wps, so index i means the same object in both lists.
        wave.expected_wave_point.emplace_back(wps.back());
    }
    GameObject& other = w.create_object("Waypoint");  // not a candidate
    w.finish_setup();
    test::run_frames(w, 1);
    std::set<int> seen;
    // Round 0 checks the state left by the first frame; the message sent in round 39 is followed
    // only by the checks after the loop.
    for (int round = 0; round < 40; ++round) {
        int named = 0;
        for (size_t i = 0; i < wps.size(); ++i) {
            bool is_w = wps[i]->name() == "w";
            named += is_w;
            if (is_w)
                EXPECT_EQ(int(i), wave.wave_point());
            else
                EXPECT_EQ(wps[i]->name(), "Waypoint");
        }
        EXPECT_EQ(named, 1);
        seen.insert(wave.wave_point());
        // No frame runs before the next round's checks, so the rename must finish within this
        // call.
        bike.send_message("set_new_wave_point");
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(other.name(), "Waypoint");
}

}  // namespace
}  // namespace skv
