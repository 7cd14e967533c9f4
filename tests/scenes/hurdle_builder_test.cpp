/*
 * Tests how a race's hurdles, ramp and waving waypoint are placed on the traffic path, first as
 * computed from the level settings and then in a loaded scene. Each test loads a level with its
 * intro switched off, steps the world once and inspects the objects the scene built. The second
 * test also moves the hurdles again and again, and compares the waypoint names on the path with
 * those in the level. Those names are shared state: placing a site renames waypoints, so leaving a
 * site must restore them.
 */
#include "scenes/hurdle_builder.hpp"

#include <gtest/gtest.h>

#include "race_flow/intro_switch.hpp"

#include <set>
#include <string>
#include <vector>

#include "common/world.hpp"
#include "formats/level_settings.hpp"
#include "progress/saved_keys.hpp"
#include "scenes/active_race.hpp"
#include "scenes/scene_catalog.hpp"
#include "track/hurdle_sites.hpp"
#include "track/stunt_ramp.hpp"

namespace skv {
namespace {

const LevelList& shipped() {
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

// Each shipped race has six sites clear of the traffic's own lane changes, its ramp on the
// road, one waving waypoint and its hurdles as the level asks.
TEST(HurdleBuilder, ShippedRacesPlaceTheirFixedFeatures) {
    for (int n = 1; n <= 3; ++n) {
        const LevelSettings& level = *SceneCatalog::find_level(shipped(), n);
        HurdleSettings hs = hurdle_places(level);
        ASSERT_EQ(hs.sites.size(), HurdleSettings::kSites) << n;
        // Sites have to be in rising order and at least one site's length apart, so that no
        // waypoint belongs to two of them.
        for (size_t i = 0; i < hs.sites.size(); ++i) {
            if (i) {
                EXPECT_GE(hs.sites[i], hs.sites[i - 1] + hs.site_waypoints) << n;
            }
            // A site covers its start up to, but not including, start + site_waypoints, while a
            // lane change includes both its ends. With a site at 5 that is 5 long, a change from 8
            // to 12 overlaps, since 12 >= 5 and 8 < 10; one that leaves at 10 does not.
            for (const TrafficLaneChange& lc : level.traffic.lane_changes)
                EXPECT_FALSE(lc.back >= hs.sites[i] && lc.leave < hs.sites[i] + hs.site_waypoints)
                    << "level " << n << " site at " << hs.sites[i];
        }
        // A wave point may not sit on a turn, whose waypoints are named "r" or "l" instead.
        for (int p : hs.wave_points) EXPECT_EQ(level.waypoints[size_t(p)].name, "Waypoint");

        World w(n);
        w.store().set_int(keys::play_help_boost_motion, 1);
        w.store().set_int(keys::play_help_slow_motion, 1);
        SceneCatalog::register_scenes(w, shipped());
        handle_intro_and_play::ist_time(w) = false;  // as after a restart: no intro
        ASSERT_TRUE(w.load_scene_now("level_" + std::to_string(n)));
        w.step(1.0 / 60);
        const RaceRig* rig = w.statics<ActiveRace>().live();
        ASSERT_TRUE(rig);
        int waves = 0;
        // The comparison adds 0 or 1, so this counts the children that were renamed to "w".
        for (GameObject* wp : rig->path->children()) waves += wp->name() == "w";
        EXPECT_EQ(waves, 1) << n;
        GameObject* gen = w.find("stunt_generator");
        ASSERT_TRUE(gen);
        GameObject* ramp = gen->get_component<stunt_prefeb_generator>()->ramp();
        ASSERT_TRUE(ramp) << n;
        EXPECT_TRUE(ramp->find("stunt_ramp_trigger")) << n;
        auto* h = w.find("hurdle_Enable_disable")->get_component<hurdle_Enable_disable>();
        int shown = 0;
        // The handle is tested before it is followed, so an empty slot counts as not shown.
        for (const Handle<GameObject>& a : h->ambulance_hurdle) shown += a && a->active_self();
        if (level.hurdles.enabled) {
            EXPECT_TRUE(shown == 1 || shown == 2) << n;
        } else {
            EXPECT_EQ(shown, 0) << n;
        }
    }
}

// Re-placing the hurdles never costs the traffic its bends: after many re-adjusts every turn
// waypoint outside the two sites in use is still named "r" or "l" as the level made it.
TEST(HurdleBuilder, ReplacedSitesGiveTheTrafficBackItsTurnNames) {
    for (const auto& level : shipped()) {
        SCOPED_TRACE(level->path);
        World w(level->number);
        w.store().set_int(keys::play_help_boost_motion, 1);
        w.store().set_int(keys::play_help_slow_motion, 1);
        SceneCatalog::register_scenes(w, shipped());
        handle_intro_and_play::ist_time(w) = false;  // as after a restart: no intro
        ASSERT_TRUE(w.load_scene_now(SceneCatalog::level_scene_name(level->number)));
        w.step(1.0 / 60);
        GameObject* path = w.find("traffic_path");
        ASSERT_TRUE(path);
        auto* h = w.find("hurdle_Enable_disable")->get_component<hurdle_Enable_disable>();
        EXPECT_EQ(h->activate_hurdel, level->hurdles.enabled);
        // With hurdles off there is nothing to re-place, so for such a level the flag is all that
        // is checked.
        if (!h->activate_hurdel) continue;
        const std::vector<Handle<GameObject>>* arrays[] = {&h->h_1, &h->h_2, &h->h_3,
                                                           &h->h_4, &h->h_5, &h->h_6};
        // The level's own lane changes carry their markers for good.
        std::set<int> lane_change;
        const int n = int(level->waypoints.size());
        // Starts at leave and stops before back + 8, wrapping at the end of the track. With 32
        // waypoints, leave 26 and back 28, it visits 26 to 31 and then 0 to 3. Only waypoints
        // whose name starts with "h" are kept, and they are gathered once, before the first
        // re-adjust.
        for (const TrafficLaneChange& lc : level->traffic.lane_changes)
            for (int i = lc.leave; i != (lc.back + 8) % n; i = (i + 1) % n)
                if (path->child(size_t(i))->name().starts_with("h")) lane_change.insert(i);
        int turns = 0;
        for (const TrackWaypoint& wp : level->waypoints) turns += wp.name == "r" || wp.name == "l";
        // Without any turn in the level, the count of lost names below would be zero for no good
        // reason.
        ASSERT_GT(turns, 0);
        for (int round = 0; round < 12; ++round) {
            // The rounds build on one another: a name that is not given back in one round stays
            // wrong and shows up in a later one, once its site is out of use.
            h->re_adjust();
            std::set<const GameObject*> in_use;
            // Site numbers start at 1 and the array of lists at 0, hence k - 1.
            for (int k : {h->first_site(), h->second_site()})
                for (const Handle<GameObject>& wp : *arrays[k - 1]) in_use.insert(wp.get());
            int kept = 0, lost = 0;
            for (size_t i = 0; i < level->waypoints.size(); ++i) {
                const std::string& own = level->waypoints[i].name;
                if (own != "r" && own != "l") continue;
                const GameObject* wp = path->child(i);
                // Waypoints of the two current sites and of the level's lane changes carry other
                // names rightly, so neither counts as lost.
                if (in_use.count(wp) || lane_change.count(int(i))) continue;
                if (wp->name() == own)
                    ++kept;
                else
                    ++lost;
            }
            EXPECT_EQ(lost, 0) << "round " << round << ", " << kept << " kept";
        }
    }
}

}  // namespace
}  // namespace skv
