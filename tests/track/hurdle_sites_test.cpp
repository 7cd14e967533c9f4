/*
 * Checks how hurdles are drawn among six sites, each with a hurdle, its cones and six waypoints,
 * of which one or two sites show at a time. Sites builds the scene and runs the first frame,
 * shown() and expect_names() read the result, and pass() takes the player over the re-adjust
 * point, which draws the sites again and calls the two spawner operations. The tests cover the
 * draw over many seeds, the ten-second limit and the disabled case.
 */
#include "track/hurdle_sites.hpp"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

// Stands in for the checkpoint spawner and the fuel pickups: counts the re-adjust calls.
class readjust_calls : public Component {
  public:
    int checkpoints = 0, fuel = 0;
    void readjust_gen_timer() { ++checkpoints; }
    void generate() { ++fuel; }
    OpTable ops() const override {
        static constexpr OpEntry table[] = {
            op<&readjust_calls::readjust_gen_timer>("readjust_gen_timer"),
            op<&readjust_calls::generate>("generate"),
        };
        return table;
    }
};

struct Sites {
    // The world is declared first because the members below create their objects in it as they are
    // initialised, in declaration order.
    World w;
    GameObject& player = w.create_object("player");
    GameObject& point = w.create_object("readjust");
    readjust_calls& calls = w.create_object("spawners").add_component<readjust_calls>();
    std::array<std::vector<GameObject*>, 6> wps;
    std::array<GameObject*, 6> hurdles{}, cones{};
    hurdle_Enable_disable* h = nullptr;

    explicit Sites(bool enabled, uint64_t seed = 1) : w(seed) {
        player.set_position({0, 0, -500});
        point.set_position({0, 0, 0});
        h = &w.create_object("hurdles").add_component<hurdle_Enable_disable>();
        std::vector<Handle<GameObject>>* arrays[] = {&h->h_1, &h->h_2, &h->h_3,
                                                     &h->h_4, &h->h_5, &h->h_6};
        for (size_t k = 0; k < 6; ++k) {
            for (int i = 0; i < 6; ++i) {
                GameObject& o = w.create_object("Waypoint");
                wps[k].push_back(&o);
                arrays[k]->emplace_back(&o);
            }
            hurdles[k] = &w.create_object("ambulance");
            cones[k] = &w.create_object("cones");
            // Hidden before setup, so whatever shows later was switched on by the component.
            hurdles[k]->set_active(false);
            cones[k]->set_active(false);
            h->ambulance_hurdle[k] = hurdles[k];
            h->cones[k] = cones[k];
        }
        h->readjust_using_this_obj = &point;
        h->player = &player;
        // Both handles point at the same object; the counters still tell the calls apart because
        // each operation has its own.
        h->readjust_checkpoint_gen_time = &calls.game_object();
        h->re_adjust_fueling = &calls.game_object();
        h->activate_hurdel = enabled;
        w.finish_setup();
        test::run_frames(w, 1);
    }
    std::set<int> shown() const {
        std::set<int> s;
        for (int k = 0; k < 6; ++k) {
            // A hurdle and its cones must be on or off together. Index 0 in the arrays is site 1.
            EXPECT_EQ(hurdles[size_t(k)]->active_self(), cones[size_t(k)]->active_self());
            if (hurdles[size_t(k)]->active_self()) s.insert(k + 1);
        }
        return s;
    }
    // Each shown site's waypoints carry its lane's names, every other waypoint "Waypoint".
    void expect_names() const {
        std::set<int> on = shown();
        for (int k = 1; k <= 6; ++k)
            for (size_t i = 0; i < 6; ++i) {
                std::string want = "Waypoint";
                if (on.count(k)) {
                    const bool right = k == 3 || k == 6;
                    // At sites 3 and 6, waypoints 0 to 2 are hc_3 and 3 to 5 are hg_3. At the
                    // other sites, 0 to 3 are hc_1 and 4 and 5 are hg_1.
                    want = i < (right ? 3u : 4u) ? (right ? "hc_3" : "hc_1")
                                                 : (right ? "hg_3" : "hg_1");
                }
                EXPECT_EQ(wps[size_t(k - 1)][i]->name(), want) << "site " << k << " at " << i;
            }
    }
    // Two frames, one 5 units before the point and one 500 beyond it, so the crossing falls
    // between them. A further call first puts the player back at -5.
    void pass() {
        player.set_position({0, 0, -5});
        test::run_frames(w, 1);
        player.set_position({0, 0, 500});
        test::run_frames(w, 1);
    }
};

TEST(hurdle_Enable_disable, TwoOfSixSitesShowWithTheirTrafficNames) {
    std::set<int> first_sites, later_sites;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        Sites s(true, seed);
        std::set<int> on = s.shown();
        // The two drawn sites may be equal, and the set then holds one number: 4 and 4 give {4}.
        EXPECT_GE(on.size(), 1u);
        EXPECT_LE(on.size(), 2u);
        EXPECT_EQ(on, (std::set<int>{s.h->first_site(), s.h->second_site()}));
        s.expect_names();
        first_sites.insert(on.begin(), on.end());
        s.pass();
        on = s.shown();
        EXPECT_EQ(on, (std::set<int>{s.h->first_site(), s.h->second_site()}));
        s.expect_names();
        later_sites.insert(on.begin(), on.end());
    }
    EXPECT_EQ(first_sites.count(1), 0u) << "site 1 is never drawn at the start";
    EXPECT_TRUE(first_sites.count(2) && first_sites.count(5));
    EXPECT_TRUE(later_sites.count(1)) << "the re-adjust draw includes site 1";
}

TEST(hurdle_Enable_disable, TheReadjustPointWorksOncePerTenSeconds) {
    Sites s(true);
    s.pass();
    EXPECT_EQ(s.calls.checkpoints, 1);
    EXPECT_EQ(s.calls.fuel, 1);
    test::run_frames(s.w, 60 * 5);
    s.pass();
    EXPECT_EQ(s.calls.checkpoints, 1) << "within 10 seconds of the last";
    // The refused pass must not restart the wait: by the next pass about 11 seconds have gone
    // since the first one but only 6 since the second, and it has to count.
    test::run_frames(s.w, 60 * 6);
    s.pass();
    EXPECT_EQ(s.calls.checkpoints, 2);
    EXPECT_EQ(s.calls.fuel, 2);
}

TEST(hurdle_Enable_disable, WithoutHurdlesNothingShowsButTheSpawnersStillReadjust) {
    Sites s(false);
    EXPECT_TRUE(s.shown().empty());
    s.pass();
    EXPECT_TRUE(s.shown().empty());
    s.expect_names();
    EXPECT_EQ(s.calls.checkpoints, 1);
    EXPECT_EQ(s.calls.fuel, 1);
}

TEST(hurdle_Enable_disable, BlockedLanes) {
    for (int k : {1, 2, 4, 5}) EXPECT_EQ(hurdle_Enable_disable::blocked_lane(k), 1) << k;
    for (int k : {3, 6}) EXPECT_EQ(hurdle_Enable_disable::blocked_lane(k), 3) << k;
}

}  // namespace
}  // namespace skv
