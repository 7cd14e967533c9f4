/*
 * Drives the bike's contact handler in a scene built by ContactScene: tagged boxes are laid on the
 * bike, the world steps, and health, clips, saved counters, sounds and events are read back. Small
 * components stand in for the receivers and note the calls that reach them by name. A test calls
 * arm() before it expects a contact to count. After that, touch() makes a pickup and clears it
 * away again, while hit() moves an existing vehicle body onto the bike and off, so that the next
 * contact starts anew.
 */
#include "track/bike_contacts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/animation.hpp"
#include "common/box_collider.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "ride/fuel_tank.hpp"
#include "ride/lane_control.hpp"
#include "ride/speed_and_lean.hpp"
#include "support/scene_fixtures.hpp"
#include "track/health_segments.hpp"
#include "track/heavy_steering.hpp"

namespace skv::track_test {

// A stand-in for the vehicle's dresser, counting the calls by name it gets.
class Select_bike : public Component {
  public:
    int dressed = 0;
    void invoked_func() { ++dressed; }
    OpTable ops() const override {
        static constexpr OpEntry table[] = {op<&Select_bike::invoked_func>("invoked_func")};
        return table;
    }
};
// Records calls by name: sounds, spawner counters, the stunt ramp.
class Calls : public Component {
  public:
    std::vector<std::string> log;
    void action(int i) { log.push_back("action " + std::to_string(i)); }
    void pickup(int i) { log.push_back("pickup " + std::to_string(i)); }
    void check_point() { log.push_back("got_Check_point"); }
    void star() { log.push_back("got_Star"); }
    void reset() { log.push_back("reset_position"); }
    OpTable ops() const override {
        // Each entry ties a method to the name that senders use. The log text can differ from that
        // name: play_player_action_sound with 1 is logged as "action 1".
        static constexpr OpEntry table[] = {op<&Calls::action>("play_player_action_sound"),
                                            op<&Calls::pickup>("play_something_got_commentry"),
                                            op<&Calls::check_point>("got_Check_point"),
                                            op<&Calls::star>("got_Star"),
                                            op<&Calls::reset>("reset_position")};
        return table;
    }
};

// A bike with its contact handler, a tank on its parent, a six-segment health bar, the
// sound object and the named spawners; pickups are boxes dropped on the bike.
struct ContactScene {
    // The raw pointers below refer to objects and components living in this world, so they must
    // not be used after their object is destroyed.
    World w;
    GameObject* bike = nullptr;
    colission* col = nullptr;
    fueling* tank = nullptr;
    BoxCollider* box = nullptr;
    Animation* rider = nullptr;
    GameObject* bar = nullptr;
    deaactive_health_patch* patch = nullptr;
    std::vector<GameObject*> segments;
    GameObject *shield = nullptr, *stars_fx = nullptr, *fuel_banner = nullptr,
               *stunt_banner = nullptr;
    Calls* sounds = nullptr;

    explicit ContactScene(int saved_health = 6, bool with_contract = true) {
        // Stored before the components start, because the handler has already taken its full
        // health from it when this constructor ends.
        w.store().set_int(keys::Health, saved_health);
        GameObject& parent = w.create_object("bike_parent");
        tank = &parent.add_component<fueling>();
        // With no consumption the level stays put while frames run, so tests can compare exact
        // amounts.
        tank->fuel_consuption = 0;
        bike = &w.create_object("Player", &parent);
        bike->set_tag("Player");
        box = &bike->add_component<BoxCollider>();
        box->size = {2, 2, 2};
        // Stays a solid box until arm(), which lets a test try contacts before the race begins.
        box->is_trigger = false;
        bike->add_component<player_speed_and_bend>();
        bike->add_component<swipe>();
        col = &bike->add_component<colission>();
        GameObject& heavy = w.create_object("heavy", bike);
        rider = &heavy.add_component<Animation>();
        // Tests count these lengths in frames of 1/60 s: dangle takes 60, the longest stunt clip
        // 102 and start_run 84. Changing a length means changing the step counts there. The first
        // entry spells out std::pair to fix the element type for the plain braces after it.
        for (auto [name, len] : {std::pair{"slow_run", 0.8f},
                                 {"dangle", 1.0f},
                                 {"death", 1.2f},
                                 {"stunt 2", 1.5f},
                                 {"stunt 4", 1.6f},
                                 {"stunt 5", 1.7f},
                                 {"back_to_bike", 2.0f},
                                 {"stop_run", 1.0f},
                                 {"start_run", 1.4f}})
            rider->add_clip(name, len, std::string_view(name) == "slow_run");
        rider->autoplay = "slow_run";
        col->anim_obj = &heavy;
        shield = &w.create_object("shield", bike);
        shield->set_active(false);
        stars_fx = &w.create_object("StartParticle", bike);
        col->shield = shield;
        col->StartParticle = stars_fx;
        fuel_banner = &w.create_object("fuel_from_canvas");
        fuel_banner->add_component<Animation>().add_clip("fueling", 2.0f, false);
        fuel_banner->set_active(false);
        col->fuel_from_canvas = fuel_banner;
        stunt_banner = &w.create_object("score_of_stunt");
        stunt_banner->set_active(false);
        col->score_of_stunt = stunt_banner;

        bar = &w.create_object("health_bar_6");
        bar->set_tag("Health");
        patch = &bar->add_component<deaactive_health_patch>();
        // There are six segments whatever saved_health is, so with a health of 8 or 10 the hidden
        // segments and the lost health need not match.
        for (int i = 0; i < 6; ++i) {
            segments.push_back(&w.create_object("seg", bar));
            patch->patches.emplace_back(segments.back());
        }
        patch->particles = &w.create_object("burst", bar);
        patch->particles->set_active(false);

        // Without the contract objects, sounds stays null and spawner_objects stays empty, so a
        // test that passes false must not read the sound log.
        if (with_contract) {
            GameObject& s = w.create_object("Sound");
            s.set_tag("Sound");
            sounds = &s.add_component<Calls>();
            col->play_death_sound_obj = &s;
            for (const char* name : {"create_check_point", "Stars", "stunt_generator"}) {
                GameObject& g = w.create_object(name);
                g.add_component<Calls>();
                spawner_objects.push_back(&g);
            }
        }
        w.finish_setup();
        step();
    }
    // Declared after the constructor but already usable in its body, since all members are
    // initialized before the body runs.
    std::vector<GameObject*> spawner_objects;

    void step(int n = 1) { test::run_frames(w, n); }
    void arm() {
        // The bar is looked up by its tag at this moment, so a test that wants it missing has to
        // change the tag before arm().
        col->get_health_bar();
        box->is_trigger = true;
    }
    // A pickup copy: a root whose child carries the tagged trigger, dropped on the bike.
    GameObject& drop(const std::string& tag) {
        GameObject& copy = w.create_object(tag + "_copy");
        copy.set_position(bike->position());
        GameObject& t = w.create_object(tag + "_trigger", &copy);
        t.set_tag(tag);
        t.add_component<BoxCollider>().size = {2, 2, 2};
        return copy;
    }
    // Touches a pickup and lets the frame run; true when the copy is gone.
    bool touch(const std::string& tag) {
        // A handle instead of a reference, because the handler may destroy the copy during the
        // step; the handle then tests false.
        Handle<GameObject> copy(&drop(tag));
        step();
        bool gone = !copy;
        // A copy that stayed would go on overlapping the bike, so it is removed before the next
        // contact.
        if (copy) w.destroy(*copy);
        step();  // the contact ends
        return gone;
    }
    // A vehicle of a lane group tagged "Traffic": group / vehicle / body (the trigger).
    GameObject& vehicle(bool steering = true) {
        GameObject& group = w.create_object("lane_2");
        group.set_tag("Traffic");
        // Far enough from the bike that the two boxes do not overlap until hit() moves the body.
        group.set_position(bike->position() + Vec3{0, 0, 500});
        GameObject& v = w.create_object("vehicle", &group);
        v.add_component<Select_bike>();
        GameObject& body = w.create_object("body", &v);
        // A lean that is not zero, so that a test can see the hit set it upright.
        body.set_local_euler({0, 0, 12});
        body.add_component<BoxCollider>().size = {2, 2, 2};
        // Passing false leaves the steering component out, for the case where a hit has no vehicle
        // side to handle.
        if (steering) body.add_component<Show_turning_heavy>();
        w.create_object("heavy", &body).add_component<Animation>().add_clip("death", 1, false);
        return body;
    }
    // Moves a vehicle body onto the bike and away again.
    void hit(GameObject& body) {
        // Only the body moves; its group and vehicle stay where they are. The first step makes the
        // contact and the second ends it, so the same body can hit again.
        body.set_position(bike->position());
        step();
        body.set_position(bike->position() + Vec3{0, 0, 500});
        step();
    }
    int hidden() const {
        int n = 0;
        // Each inactive segment adds 1, as the negated bool converts to 0 or 1.
        for (GameObject* s : segments) n += !s->active_self();
        return n;
    }
};

TEST(Colission, FullHealthFollowsTheSavedHealth) {
    // Of the values tried, 6, 8 and 10 are kept as they are, while 7, 0 and -3 fall back to 6.
    for (auto [saved, full] : {std::pair{6, 6}, {8, 8}, {10, 10}, {7, 6}, {0, 6}, {-3, 6}}) {
        ContactScene s(saved);
        EXPECT_EQ(s.col->health, full) << "saved " << saved;
    }
}

TEST(Colission, ContactsBeforeArmingAfterTheRaceOrWhileDownChangeNothing) {
    // Case 0 leaves the handler unarmed, case 1 marks the lap as complete and case 2 puts the
    // rider down. In each the pickups must stay in place and no sound may be played.
    for (int when : {0, 1, 2}) {
        ContactScene s;
        if (when > 0) s.arm();
        if (when == 1) s.col->lap_complete_flag = true;
        if (when == 2) s.col->death = true;
        EXPECT_FALSE(s.touch("Revive")) << when;
        EXPECT_FALSE(s.touch("Shield")) << when;
        EXPECT_EQ(keys::read_int(s.w.store(), keys::Revive_chance), 0);
        EXPECT_FALSE(s.col->have_shield);
        EXPECT_TRUE(s.sounds->log.empty()) << when;
    }
}

TEST(Colission, SixHitsOnFullHealthSixEndTheRideEachHidingASegment) {
    ContactScene s(6);
    s.arm();
    GameObject& body = s.vehicle();
    auto* dresser = body.parent()->get_component<Select_bike>();
    // Five hits take health from 6 to 1. Each plays dangle, calls the vehicle's dresser by name,
    // switches the body's steering off and sets its lean to 0.
    for (int hit = 1; hit <= 5; ++hit) {
        s.hit(body);
        EXPECT_EQ(s.col->health, 6 - hit);
        EXPECT_EQ(s.hidden(), hit);
        EXPECT_FALSE(s.col->death);
        EXPECT_EQ(s.rider->current(), "dangle");
        EXPECT_EQ(dresser->dressed, hit);
        EXPECT_FALSE(body.get_component<Show_turning_heavy>()->enabled());
        EXPECT_EQ(body.local_euler().z, 0);
        body.get_component<Show_turning_heavy>()->set_enabled(true);  // dressed again
    }
    // The sixth hit takes health from 1 to 0 and ends the ride, so death plays instead of dangle.
    s.hit(body);
    EXPECT_EQ(s.col->health, 0);
    EXPECT_EQ(s.hidden(), 6);
    EXPECT_TRUE(s.col->death);
    EXPECT_EQ(s.rider->current(), "death");
    EXPECT_EQ(dresser->dressed, 5);  // a fatal crash does not re-arm the vehicle
    EXPECT_EQ(s.col->traffic_hits(), 6);
    EXPECT_EQ(body.find("heavy")->get_component<Animation>()->current(), "death");
    EXPECT_EQ(s.sounds->log.back(), "action 1");
    s.hit(body);  // the rider is down: ignored
    EXPECT_EQ(s.col->traffic_hits(), 6);
}

TEST(Colission, TwoQuickHitsReturnToRidingOnceAfterTheSecondDangle) {
    ContactScene s(10);
    s.arm();
    GameObject& body = s.vehicle(false);  // a light rider: no vehicle side
    s.hit(body);
    s.step(20);
    s.hit(body);
    EXPECT_EQ(s.rider->current(), "dangle");
    EXPECT_LT(s.rider->time(), 0.1f);  // started over
    // Counted from the first contact as frame 1, the second contact falls in frame 23. By frame 74
    // the first dangle's 60 frames are over but the second's are not, as they end near frame 83.
    // The 15 steps after that reach frame 89, when riding must be back.
    s.step(50);
    EXPECT_EQ(s.rider->current(), "dangle");  // the first hit's return was cancelled
    s.step(15);
    EXPECT_EQ(s.rider->current(), "slow_run");
    EXPECT_EQ(s.col->health, 8);
}

TEST(Colission, AShieldAbsorbsOneHit) {
    {
        ContactScene s;
        s.arm();
        EXPECT_TRUE(s.touch("Shield"));
        EXPECT_TRUE(s.col->have_shield);
        EXPECT_TRUE(s.shield->active_self());
        // The hurdle takes the shield and costs neither health nor a segment, but it does play a
        // sound.
        s.touch("Static_hurdle");
        EXPECT_FALSE(s.col->have_shield);
        EXPECT_FALSE(s.shield->active_self());
        EXPECT_EQ(s.col->health, 6);
        EXPECT_FALSE(s.col->death);
        EXPECT_EQ(s.sounds->log.back(), "action 0");
        EXPECT_EQ(s.hidden(), 0);
    }
    {
        ContactScene s;
        s.arm();
        s.touch("Shield");
        // The shield pickup has already logged its own sound, so the size is taken here and
        // compared after the hit.
        size_t sounds = s.sounds->log.size();
        s.hit(s.vehicle());
        EXPECT_FALSE(s.col->have_shield);
        EXPECT_EQ(s.col->health, 6);
        EXPECT_EQ(s.sounds->log.size(), sounds);  // silently
        // An absorbed hit still counts as a traffic hit.
        EXPECT_EQ(s.col->traffic_hits(), 1);
    }
}

TEST(Colission, AnUnshieldedHurdleEndsTheRideAtOnce) {
    ContactScene s(10);
    s.arm();
    EXPECT_FALSE(s.touch("Static_hurdle"));  // the hurdle stays
    // All ten points go at once, unlike a traffic hit, which takes one.
    EXPECT_EQ(s.col->health, 0);
    EXPECT_TRUE(s.col->death);
    EXPECT_EQ(s.hidden(), 6);
    EXPECT_EQ(s.rider->current(), "death");
    EXPECT_EQ(s.bike->get_component<player_speed_and_bend>()->current_state,
              player_speed_and_bend::state::death);
}

TEST(Colission, FuelAddsATenthBelowAFullTank) {
    ContactScene s;
    s.arm();
    // The tenth is added whenever the level is below 1, and the sum is not capped: 0.95 becomes
    // 1.05, after which another can adds nothing.
    s.tank->fuel_amount = 0.95f;
    EXPECT_FALSE(s.touch("Fuel"));  // the can stays
    EXPECT_NEAR(s.tank->fuel_amount, 1.05f, 1e-5f);
    EXPECT_TRUE(s.fuel_banner->active_self());
    EXPECT_EQ(s.sounds->log.back(), "pickup 4");
    s.touch("Fuel");  // at 1.05: unchanged; the banner still shows, so no sound
    EXPECT_NEAR(s.tank->fuel_amount, 1.05f, 1e-5f);
    EXPECT_EQ(s.sounds->log.size(), 1u);
    // 120 frames are the 2 seconds of the banner's clip. Once the banner is hidden, the next can
    // plays its sound again.
    s.step(120);
    EXPECT_FALSE(s.fuel_banner->active_self());
    s.tank->fuel_amount = 0.5f;
    s.touch("Fuel");
    EXPECT_NEAR(s.tank->fuel_amount, 0.6f, 1e-5f);
    EXPECT_EQ(s.sounds->log.size(), 2u);
}

TEST(Colission, PickupsOfTheTable) {
    struct Case {
        const char* tag;
        bool removed;
        std::string_view key;
        int added;
        const char* sound;
        const char* receiver_call;
    };
    // An empty key means that no store value is checked, a null sound that the log must be empty,
    // and a null receiver_call that no spawner may be called.
    const Case cases[] = {
        {"Revive", true, keys::Revive_chance, 1, "pickup 5", nullptr},
        {"Boost", true, keys::boost_motion, 1, "pickup 6", nullptr},
        {"Slow_motion", true, keys::slow_motion, 1, "pickup 6", nullptr},
        {"Check_point", true, {}, 0, "pickup 0", "got_Check_point"},
        {"Star", true, {}, 0, "pickup 1", "got_Star"},
        {"Stunt", false, keys::Score, 300, "pickup 9", "reset_position"},
        {"Nothing_known", false, {}, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // A new scene for each row, so that the store, the logs and the counts start from nothing.
        ContactScene s;
        s.arm();
        EXPECT_EQ(s.touch(c.tag), c.removed) << c.tag;
        if (!c.key.empty()) {
            EXPECT_EQ(s.w.store().get_int(c.key, 0), c.added) << c.tag;
        }
        if (c.sound) {
            // Compares the whole log, so a second sound would fail as well as a wrong one.
            EXPECT_EQ(s.sounds->log, std::vector<std::string>{c.sound}) << c.tag;
        } else {
            EXPECT_TRUE(s.sounds->log.empty()) << c.tag;
        }
        // Sums the matching calls over all the spawner objects, so a call delivered twice or to
        // two of them gives 2 and fails.
        int called = 0;
        for (GameObject* g : s.spawner_objects)
            for (const std::string& l : g->get_component<Calls>()->log)
                called += c.receiver_call && l == c.receiver_call;
        EXPECT_EQ(called, c.receiver_call ? 1 : 0) << c.tag;
        EXPECT_EQ(s.col->pickups(c.tag), c.sound ? 1 : 0) << c.tag;
    }
}

TEST(Colission, BoostAndSlowMotionPickupsSetTheirNoMoreFlags) {
    ContactScene s;
    s.arm();
    s.touch("Boost");
    s.touch("Slow_motion");
    EXPECT_EQ(s.w.store().get_int(keys::no_more_boost, 0), 1);
    EXPECT_EQ(s.w.store().get_int(keys::no_more_slowmotion, 0), 1);
}

TEST(Colission, StuntsPayThreeHundredAndPlayAStuntClipEachTime) {
    ContactScene s;
    s.arm();
    for (int i = 1; i <= 12; ++i) {
        s.touch("Stunt");
        EXPECT_EQ(s.w.store().get_int(keys::Score, 0), 300 * i);
        // The test accepts any of the three stunt clips and does not fix which one comes in which
        // round.
        std::string_view clip = s.rider->current();
        EXPECT_TRUE(clip == "stunt 2" || clip == "stunt 4" || clip == "stunt 5") << clip;
        EXPECT_TRUE(s.stunt_banner->active_self());
    }
    // 130 frames are about 2.17 s, longer than the longest stunt clip at 1.7 s, so any of them has
    // ended.
    s.step(130);
    EXPECT_FALSE(s.stunt_banner->active_self());
    EXPECT_EQ(s.rider->current(), "slow_run");
}

TEST(Colission, HealthPacksHealBelowFullHealthOnly) {
    ContactScene s;
    s.arm();
    EXPECT_FALSE(s.touch("Health_pack"));  // full: the pack stays
    EXPECT_TRUE(s.sounds->log.empty());
    GameObject& body = s.vehicle();
    s.hit(body);
    s.hit(body);
    EXPECT_EQ(s.hidden(), 2);
    EXPECT_TRUE(s.touch("Health_pack"));
    EXPECT_EQ(s.col->health, 5);
    EXPECT_EQ(s.hidden(), 1);
    // Health is 6 - 2 + 1 = 5, and the one segment still hidden must be the first, so the bar
    // empties from index 0 and refills towards it.
    EXPECT_TRUE(s.segments[0]->active_self() == false && s.segments[1]->active_self());
}

TEST(Colission, AStarShowsItsEffectForOneSecond) {
    ContactScene s;
    s.arm();
    EXPECT_FALSE(s.stars_fx->active_self());
    s.touch("Star");
    EXPECT_TRUE(s.stars_fx->active_self());
    // touch() already ran two frames with the effect showing; 60 more take it past its second.
    s.step(60);
    EXPECT_FALSE(s.stars_fx->active_self());
}

TEST(Colission, AReviveRestoresHealthBarFuelAndTriggerButNotALostShield) {
    ContactScene s;
    s.arm();
    s.touch("Shield");
    GameObject& body = s.vehicle();
    // The shield absorbs this one and health stays at 6, so the loop below needs six more hits to
    // end the ride.
    s.hit(body);  // takes the shield
    for (int i = 0; i < 6; ++i) {
        s.hit(body);
        body.get_component<Show_turning_heavy>()->set_enabled(true);
    }
    ASSERT_TRUE(s.col->death);
    // Fuel, tank and trigger are set wrong by hand, so that each check after retrive() shows a
    // value it restored and not one that was right all along.
    s.tank->fuel_amount = 0.3f;
    s.tank->set_enabled(false);
    s.box->is_trigger = false;
    // Plays the clip first; the state itself is restored by the separate retrive() call.
    s.col->play_retrive_anim();
    EXPECT_EQ(s.rider->current(), "back_to_bike");
    EXPECT_FLOAT_EQ(s.rider->clip_speed("back_to_bike"), 1.5f);
    s.col->retrive();
    EXPECT_FALSE(s.col->death);
    EXPECT_EQ(s.col->health, 6);
    EXPECT_EQ(s.hidden(), 0);
    EXPECT_FLOAT_EQ(s.tank->fuel_amount, 1);
    EXPECT_TRUE(s.tank->enabled());
    EXPECT_TRUE(s.box->is_trigger);
    // The shield went to the first hit, before the death, and a revive does not give it back.
    EXPECT_FALSE(s.col->have_shield);
    EXPECT_EQ(s.rider->current(), "start_run");
    EXPECT_EQ(s.bike->get_component<player_speed_and_bend>()->current_state,
              player_speed_and_bend::state::alive);
    // start_run lasts 1.4 s, or 84 frames, so after 90 the rider is back in slow_run.
    s.step(90);
    EXPECT_EQ(s.rider->current(), "slow_run");
    s.hit(body);  // contacts count again
    EXPECT_EQ(s.col->health, 5);
}

TEST(Colission, AnEmptyTankStopsTheRiderWithStopRun) {
    ContactScene s;
    s.arm();
    s.tank->fuel_amount = 0;
    // The same call plays back_to_bike in the revive test, where the tank holds 0.3; at 0 it plays
    // stop_run.
    s.col->play_retrive_anim();
    EXPECT_EQ(s.rider->current(), "stop_run");
}

TEST(Colission, MissingContractObjectsAreLoggedOnceAndTheRaceGoesOn) {
    ContactScene s(6, false);
    EXPECT_TRUE(s.w.log().contains("no object tagged 'Sound'"));
    // Retagged before arm(), because that is when the bar is searched for.
    s.bar->set_tag("Untagged");
    s.arm();
    EXPECT_TRUE(s.w.log().contains("no active object tagged 'Health'"));
    // Two rounds, so that a message logged at every touch would show up twice in the count below.
    // The pickups are still removed although nothing receives their calls.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(s.touch("Check_point"));
        EXPECT_TRUE(s.touch("Star"));
        s.touch("Stunt");
    }
    int lines = 0;
    for (const auto& l : s.w.log().lines())
        lines += l.text.find("no object named 'create_check_point'") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(s.w.log().contains("no object named 'Stars'"));
    EXPECT_TRUE(s.w.log().contains("no object named 'stunt_generator'"));
    s.hit(s.vehicle());  // no health bar: the hit still counts
    EXPECT_EQ(s.col->health, 5);
}

TEST(Colission, EventsNameWhatHappened) {
    ContactScene s;
    // Switched on before any contact, so that the lines of all three are recorded.
    s.w.events().set_enabled(true);
    s.arm();
    s.touch("Shield");
    // The shield from the touch before takes this hit, which is why the expected line has shield
    // true and health still at 6; the hurdle after it finds no shield and ends the ride.
    s.hit(s.vehicle());
    s.touch("Static_hurdle");
    const std::string& e = s.w.events().lines();
    // Each text is searched for by itself, so the order of the events is not checked. The death
    // line is cut off after "x": to leave the position open.
    for (const char* want :
         {"\"type\":\"contact\",\"tag\":\"Shield\",\"ignored\":false",
          "\"type\":\"pickup\",\"tag\":\"Shield\",\"lane\":2", "\"type\":\"shield_lost\"",
          "\"type\":\"traffic_hit\",\"shield\":true,\"health\":6",
          "\"type\":\"vibrate\",\"ms\":100", "\"type\":\"hurdle_hit\",\"shield\":false",
          "\"type\":\"death\",\"cause\":\"hurdle\",\"x\":"})
        EXPECT_NE(e.find(want), std::string::npos) << want << "\n" << e;
}

}  // namespace skv::track_test
