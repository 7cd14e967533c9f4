/*
 * Runs Stars_handler in a small scene where the rig supplies the path, a standing carrier, a
 * copy-counting template and the HUD objects. make_stars wires these into the component right
 * after adding it, before the first step runs it. One test checks placing and waits over forty
 * seeded worlds; the other hands in collected stars and watches the label and banner.
 */
#include "track/star_spawner.hpp"

#include <gtest/gtest.h>

#include <set>

#include "spawner_rig.hpp"
#include "track/pickup_placement.hpp"

namespace skv::test {
namespace {

Stars_handler& make_stars(SpawnerRig& rig, int total, int lo, int hi, int target) {
    Stars_handler& s = rig.world.create_object("Stars").add_component<Stars_handler>();
    s.waypoint_parent = rig.path;
    s.player = rig.carrier;
    s.star_prefeb = rig.prefab;
    s.total_stars = total;
    s.generate_time_min_range = lo;
    s.generate_time_max_range = hi;
    s.stars_for_this_lap = target;
    s.Star_got_text = rig.label;
    s.particles = rig.particles;
    s.obj_completed = rig.banner;
    s.obj_completed_text = rig.banner_text;
    return s;
}

// Waits are drawn from the lower bound to one less than the upper; stars stand 1.5 above
// their waypoint, unturned; the race places its total.
TEST(Stars_handler, PlacesItsTotalAtDrawnIntervals) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        World w(seed);
        SpawnerRig rig(w, 100, 50);
        Stars_handler& s = make_stars(rig, 4, 4, 9, 2);
        w.step(test::kFrame);
        // Records one wait per seed. With bounds 4 and 9 the forty draws must together give 4 to 8
        // and never 9.
        seen.insert(s.interval());
        Vec3 wp = s.last_waypoint()->position(), at = s.last_copy()->position();
        EXPECT_FLOAT_EQ(at.y, wp.y + 1.5f);
        EXPECT_FLOAT_EQ(at.z,
                        PickupPlacement::lane_point(*s.last_waypoint(), s.last_lane_offset(), 0).z);
        Vec3 e = s.last_copy()->euler();
        EXPECT_NEAR(e.x + e.y + e.z, 0, 1e-4f);
        // Even at the longest wait of 8 seconds four stars need about 32, so a minute also shows
        // that no fifth one follows.
        run_seconds(w, 60);
        EXPECT_EQ(rig.built(), 4);
        EXPECT_EQ(s.Total_star_for_lap(), 4);
    }
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6, 7, 8}));
}

TEST(Stars_handler, CountsAndAnnouncesTheObjectiveOnce) {
    World w;
    SpawnerRig rig(w);
    Stars_handler& s = make_stars(rig, 12, 4, 9, 2);
    w.step(test::kFrame);
    GameObject* o = w.find("Stars");
    ASSERT_NE(o, nullptr);
    // The first star goes by message name and the later ones by direct call; both feed the same
    // count.
    EXPECT_EQ(o->send_message("got_Star"), 1);
    EXPECT_FALSE(s.Stars_obj_cleared());
    EXPECT_FALSE(rig.banner->active_self());
    s.got_Star();
    EXPECT_TRUE(s.Stars_obj_cleared());
    EXPECT_TRUE(rig.banner->active_self());
    EXPECT_EQ(rig.banner_text->text, "Star Objective");
    run_seconds(w, 3);
    EXPECT_FALSE(rig.banner->active_self());
    // A third star passes the target of 2: it still counts, but the banner stays hidden.
    s.got_Star();
    EXPECT_FALSE(rig.banner->active_self());
    EXPECT_EQ(rig.label->text, "3");
    EXPECT_EQ(s.Total_star_collected(), 3);
}

}  // namespace
}  // namespace skv::test
