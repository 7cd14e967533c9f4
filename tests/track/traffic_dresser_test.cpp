/*
 * Builds traffic vehicles and checks how Select_bike dresses them: lane number, skins, colour,
 * body position and steering. make_vehicle sets the dresser's fields before finish_setup, and the
 * first frame does the first dressing. After that the tests call dress again and again, ask for a
 * delayed return after a crash, or leave the skin list empty.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "support/scene_fixtures.hpp"
#include "track/heavy_steering.hpp"
#include "track/traffic_dresser.hpp"

namespace skv {
namespace {

using test::kFrame;

// Borrowed pointers into the World's objects, to be used only while that World lives.
struct Vehicle {
    Select_bike* dresser;
    GameObject* body;
    MeshRenderer* bike;
    MeshRenderer* rider;
};

// The lane is given only in the group's name, traffic_lane_2 for lane 2, and the renderers are not
// handed over either, so the dresser has to find both through the hierarchy and its names.
Vehicle make_vehicle(World& w, int lane, std::vector<TextureRef>& skins) {
    GameObject& group = w.create_object("traffic_lane_" + std::to_string(lane));
    GameObject& vehicle = w.create_object("vehicle", &group);
    GameObject& body = w.create_object("body", &vehicle);
    body.add_component<Show_turning_heavy>();
    GameObject& heavy = w.create_object("heavy", &body);
    MeshRenderer& bike = w.create_object("bike_crb", &heavy).add_component<MeshRenderer>();
    MeshRenderer& rider = w.create_object("biker-v3", &heavy).add_component<MeshRenderer>();
    Select_bike& s = vehicle.add_component<Select_bike>();
    // The field named heavy takes the body, not the child object named heavy, because the body is
    // what gets hidden, shown and moved.
    s.heavy = Handle<GameObject>(&body);
    s.bike = skins;
    s.biker = skins;
    s.bike_mat.color = {0.5f, 0.5f, 0.5f, 1};
    return {&s, &body, &bike, &rider};
}

TEST(Select_bike, DressesWithSkinsFromTheirRangesOnOwnMaterialsAtTheLaneOffset) {
    World w(3);
    std::vector<TextureRef> skins;
    // A separate texture for each index lets the checks below tell by comparison which skin was
    // put on.
    for (int i = 0; i < 10; ++i) skins.push_back(make_solid_texture({float(i) / 10, 0, 0, 1}));
    Vehicle lanes[3] = {make_vehicle(w, 1, skins), make_vehicle(w, 2, skins),
                        make_vehicle(w, 3, skins)};
    w.finish_setup();
    w.step(kFrame);
    std::set<int> bikes, riders;
    for (int round = 0; round < 200; ++round) {
        for (int l = 0; l < 3; ++l) {
            Vehicle& v = lanes[l];
            // Round 0 checks what the first frame did by itself; later rounds dress again after a
            // crash.
            if (round > 0) {
                // A crash hides the body and stops its steering; dressing brings both back.
                v.body->get_component<Show_turning_heavy>()->set_enabled(false);
                v.body->set_active(false);
                v.dresser->dress();
            }
            EXPECT_EQ(v.dresser->track_num, l + 1);
            EXPECT_TRUE(v.body->active_self());
            EXPECT_TRUE(v.body->get_component<Show_turning_heavy>()->enabled());
            EXPECT_EQ(v.body->local_position(), (Vec3{TrafficLean::kLaneOffset[l], -0.15f, 0}));
            EXPECT_EQ(v.bike->material.main_texture, skins[size_t(v.dresser->last_bike_skin())]);
            EXPECT_EQ(v.rider->material.main_texture, skins[size_t(v.dresser->last_biker_skin())]);
            EXPECT_EQ(v.bike->material.color, (Color{0.5f, 0.5f, 0.5f, 1}));
            bikes.insert(v.dresser->last_bike_skin());
            riders.insert(v.dresser->last_biker_skin());
        }
    }
    // Bikes draw from the upper half of the ten skins and riders from all of them. The 600
    // dressings are plenty for each allowed index to turn up.
    EXPECT_EQ(bikes, (std::set<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(riders, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(Select_bike, ACrashedVehicleIsShownAgainFiveSecondsLater) {
    World w;
    std::vector<TextureRef> skins(10, make_solid_texture({1, 1, 1, 1}));
    Vehicle v = make_vehicle(w, 2, skins);
    w.finish_setup();
    w.step(kFrame);
    v.body->set_active(false);
    v.dresser->invoked_func();
    // Five seconds are 300 frames: still hidden after 299, shown by 301.
    test::run_frames(w, 299);
    EXPECT_FALSE(v.body->active_self());
    test::run_frames(w, 2);
    EXPECT_TRUE(v.body->active_self());
}

TEST(Select_bike, TooFewSkinsKeepTheMaterial) {
    World w;
    std::vector<TextureRef> none;
    Vehicle v = make_vehicle(w, 3, none);
    w.finish_setup();
    w.step(kFrame);
    // With no skins the texture stays null, but the colour and the lane offset are still applied.
    EXPECT_EQ(v.bike->material.main_texture, nullptr);
    EXPECT_EQ(v.bike->material.color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(v.body->local_position().x, 14.5f);
}

}  // namespace
}  // namespace skv
