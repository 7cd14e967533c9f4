/*
 * Loads whole race scenes and puts vehicles or stars on the bike to check that health, the health
 * bar, pickups and the vehicles' crashes work together. Every test switches the intro off and
 * stores the health before the scene loads, because the bar is chosen by that value. It then steps
 * until colission is armed, since a hit before that does not count. What happened is read back
 * from colission, the bar's children, the animations and the log.
 */
#include "scenes/contact_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/animation.hpp"
#include "common/box_collider.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/intro_switch.hpp"
#include "scenes/active_race.hpp"
#include "scenes/scene_catalog.hpp"
#include "track/bike_contacts.hpp"
#include "track/heavy_steering.hpp"
#include "track/light_steering.hpp"
#include "track/traffic_follower.hpp"

namespace skv {

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Read from disk once and shared by the tests, each of which registers the scenes again in its own
// world.
const LevelList& levels() {
    static const LevelList l = [] {
        LevelList out;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, out, error)) << error;
        return out;
    }();
    return l;
}

// A vehicle body under a lane group tagged "Traffic", kept far from the bike between hits.
GameObject& traffic_body(World& w) {
    // The tag belongs to the group, two levels above the collider, which is the same nesting of
    // group, vehicle and body that the last test walks through in the shipped traffic.
    GameObject& group = w.create_object("lane_2");
    group.set_tag("Traffic");
    GameObject& vehicle = w.create_object("vehicle", &group);
    GameObject& body = w.create_object("body", &vehicle);
    body.add_component<BoxCollider>().size = {3, 3, 3};
    body.set_position({0, -1000, 0});
    return body;
}

}  // namespace

TEST(ContactBuilder, ARaceWithFullHealthSixEndsOnTheSixthHitAndItsBarShowsEachHit) {
    World w;
    handle_intro_and_play::ist_time(w) = false;  // the race as after a restart: no intro
    w.store().set_int(keys::Health, 6);
    SceneCatalog::register_scenes(w, levels());
    ASSERT_TRUE(w.load_scene_now("Level_1"));
    const RaceRig* rig = w.statics<ActiveRace>().live();
    ASSERT_TRUE(rig);
    auto* col = rig->bike->get_component<colission>();
    ASSERT_TRUE(col);
    GameObject& body = traffic_body(w);
    // Before the start arms the contacts a hit does nothing.
    body.set_position(rig->bike->position());
    w.step(kFrame);
    EXPECT_EQ(col->health, 6);
    // Taken off again before the contacts are armed, so that the first hit to count is the first
    // one of the loop below.
    body.set_position({0, -1000, 0});
    // The start sequence arms them once its camera move and the first race's help are over.
    for (int i = 0; i < 60 * 20 && !col->armed(); ++i) w.step(kFrame);  // after the start
    ASSERT_TRUE(col->armed());
    GameObject* bar = w.find_with_tag("Health");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->name(), "health_bar_6");
    auto shown = [&] {
        int n = 0;
        // Adds 1 for each part that is switched on. Every find is dereferenced, so all six parts
        // must exist and be found even while hidden.
        for (int i = 1; i <= 6; ++i) n += bar->find("health_6_" + std::to_string(i))->active_self();
        return n;
    };
    for (int hit = 1; hit <= 6; ++hit) {
        body.set_position(rig->bike->position());
        w.step(kFrame);
        // Moved away for a frame after each hit, so that the next placement is a new contact and
        // not the old one going on.
        body.set_position({0, -1000, 0});
        w.step(kFrame);
        EXPECT_EQ(col->health, 6 - hit);
        EXPECT_EQ(shown(), 6 - hit);
        // Death has to come with the sixth hit, when health reaches 6 - 6 = 0, and not on any
        // earlier one.
        EXPECT_EQ(col->death, hit == 6);
    }
    EXPECT_EQ(col->anim_obj->get_component<Animation>()->current(), "death");
}

TEST(ContactBuilder, TheBarFitsTheBikeAndStarsReachTheSceneSpawner) {
    // The test above covers the bar for 6; these are the bars for 8 and 10.
    for (int saved : {8, 10}) {
        World w;
        handle_intro_and_play::ist_time(w) = false;  // the race as after a restart: no intro
        w.store().set_int(keys::Health, saved);
        SceneCatalog::register_scenes(w, levels());
        ASSERT_TRUE(w.load_scene_now("Level_1"));
        auto* col = w.statics<ActiveRace>().live()->bike->get_component<colission>();
        for (int i = 0; i < 60 * 20 && !col->armed(); ++i) w.step(kFrame);  // after the start
        GameObject* bar = w.find_with_tag("Health");
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->name(), "health_bar_" + std::to_string(saved));
        const RaceRig* rig = w.statics<ActiveRace>().live();
        // Each star is created right on the bike and given two frames. The count of 2 at the end
        // shows that both were picked up and that neither counted twice.
        for (int i = 0; i < 2; ++i) {
            GameObject& copy = w.create_object("star_copy");
            copy.set_position(rig->bike->position());
            GameObject& t = w.create_object("star", &copy);
            t.set_tag("Star");
            t.add_component<BoxCollider>().size = {3, 3, 3};
            w.step(kFrame);
            w.step(kFrame);
        }
        // Adds 1 for each log line with the warning, so a single star that missed the spawner is
        // enough to fail.
        int lines = 0;
        for (const auto& l : w.log().lines())
            lines += l.text.find("no object named 'Stars'") != std::string::npos;
        EXPECT_EQ(lines, 0) << "the race scene has its \"Stars\" spawner";
        EXPECT_EQ(rig->bike->get_component<colission>()->pickups("Star"), 2);
    }
}

// A hit on either rider kind shows on the vehicle: its steering stops, its model plays the
// crash, and 5 seconds later it is dressed again and steers on.
TEST(ContactBuilder, BothRiderKindsShowAHitAndAreDressedAgain) {
    for (bool light : {false, true}) {
        SCOPED_TRACE(light ? "light rider" : "heavy rider");
        World w;
        handle_intro_and_play::ist_time(w) = false;  // the race as after a restart: no intro
        w.store().set_int(keys::Health, 6);
        SceneCatalog::register_scenes(w, levels());
        ASSERT_TRUE(w.load_scene_now("Level_1"));
        const RaceRig* rig = w.statics<ActiveRace>().live();
        ASSERT_TRUE(rig);
        auto* col = rig->bike->get_component<colission>();
        for (int i = 0; i < 60 * 30 && !col->armed(); ++i) w.step(kFrame);
        ASSERT_TRUE(col->armed());
        // The check for health 5 needs the hit to cost health, so no shield may be up.
        col->have_shield = false;
        std::vector<GameObject*> groups;
        w.find_all_with_tag("Traffic", groups);
        GameObject* body = nullptr;
        for (GameObject* g : groups)
            for (GameObject* v : g->children())
                for (GameObject* b : v->children()) {
                    // The steering component on the body tells the kind: Show_turning_harlay for
                    // the light rider, Show_turning_heavy for the heavy one. The first match is
                    // kept.
                    bool is_light = b->get_component<Show_turning_harlay>() != nullptr;
                    bool is_heavy = b->get_component<Show_turning_heavy>() != nullptr;
                    if (!body && (light ? is_light : is_heavy)) body = b;
                }
        ASSERT_TRUE(body);
        // The cast gives both branches one type, which the conditional operator needs for two
        // unrelated pointers.
        Component* steering =
            light ? static_cast<Component*>(body->get_component<Show_turning_harlay>())
                  : body->get_component<Show_turning_heavy>();
        GameObject& vehicle = *body->parent();
        // The vehicle is held on the bike for the frame of the hit.
        auto* follow = vehicle.get_component<follow_imove_obj>();
        // While enabled, the follower would carry the vehicle back to its own place on the road
        // instead of leaving it on the bike.
        follow->set_enabled(false);
        // Puts the body, not the vehicle's origin, on the bike: if the body sits 3 units to the
        // right of the origin, the vehicle goes 3 units to the left of the bike.
        vehicle.set_position(rig->bike->position() - (body->position() - vehicle.position()));
        // Leans the body first, so that the zero after the hit shows the crash setting it upright.
        body->set_local_euler({0, 0, 20});
        w.step(kFrame);
        follow->set_enabled(true);
        ASSERT_EQ(col->health, 5) << "the hit counts";
        EXPECT_FALSE(steering->enabled());
        EXPECT_EQ(body->local_euler().z, 0);
        // The model's object is called heavy under both kinds of rider.
        EXPECT_EQ(body->find("heavy")->get_component<Animation>()->current(), "death");
        // Six seconds, one more than the vehicle needs to be dressed again.
        for (int i = 0; i < 60 * 6; ++i) w.step(kFrame);
        EXPECT_TRUE(steering->enabled()) << "dressed again";
    }
}

}  // namespace skv
