/*
 * Tests the component that sends a bike and its rider across the menu from time to time. MenuBike
 * builds the pair with ten numbered textures and two ride clips, and its run method steps the
 * world at 60 frames a second. The first ride comes after invoke_time; each ride then schedules
 * the next through the pending "reset" call, as long as the menu object is active. The tests
 * follow that chain through is_invoking, the clip, the yaw and the texture worn.
 */
#include "menus/crossing_bike.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "common/animation.hpp"
#include "common/audio_source.hpp"
#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"

namespace skv {
namespace {

constexpr double kFrame = 1.0 / 60;

// The name is the index in the list, so a test can turn the worn texture's name back into a number
// and check its range.
TextureRef texture(int i) {
    auto t = std::make_shared<TextureData>();
    t->name = std::to_string(i);
    return t;
}

struct MenuBike {
    World w;
    GameObject* bg = nullptr;
    GameObject* root = nullptr;
    MeshRenderer* body = nullptr;
    set_texture_of_bike_and_deactive_when_anim_complete* c = nullptr;
    explicit MenuBike(bool heavy) {
        bg = &w.create_object("Start_bg");
        root = &w.create_object("menu_bike");
        GameObject& b = w.create_object("bike_crb", root);
        body = &b.add_component<MeshRenderer>();
        GameObject& r = w.create_object("biker-v3", root);
        r.add_component<MeshRenderer>();
        c = &root->add_component<set_texture_of_bike_and_deactive_when_anim_complete>();
        c->player_is_heavy = heavy;
        c->bike = &b;
        c->biker = &r;
        for (int i = 0; i < 10; ++i) {
            c->bike_texture.push_back(texture(i));
            c->biker_texture.push_back(texture(i));
        }
        // The first ride is due after one second: at 0.1 seconds the bike is still hidden, at 1.1
        // it rides.
        c->invoke_time = 1;
        c->anim_names = {"ride_a", "ride_b"};
        c->Start_bg = bg;
        Animation& a = root->add_component<Animation>();
        a.add_clip("ride_a", 5, false);
        a.add_clip("ride_b", 5, false);
        root->add_component<AudioSource>();
        w.finish_setup();
    }
    void run(double seconds) {
        // Adding one half rounds to the nearest whole frame, so a product just under a whole
        // number does not lose a step. For 0.1 seconds this gives 6 steps.
        for (long i = 0, n = long(seconds * 60 + 0.5); i < n; ++i) w.step(kFrame);
    }
};

TEST(set_texture_of_bike_and_deactive_when_anim_complete,
     HiddenUntilItsFirstRideThenRidesEvery20s) {
    MenuBike m(false);
    m.run(0.1);
    EXPECT_FALSE(m.root->active_self());  // hidden, its call pending while inactive
    m.run(1);
    EXPECT_TRUE(m.root->active_self());
    float yaw = m.root->local_euler().y;
    EXPECT_TRUE(yaw == 12 || yaw == 8) << yaw;
    std::string_view clip = m.root->get_component<Animation>()->current();
    EXPECT_TRUE(clip == "ride_a" || clip == "ride_b");
    // Clip and yaw are chosen as a pair: ride_a goes with 12 and ride_b with 8.
    EXPECT_EQ((clip == "ride_a"), (yaw == 12));
    EXPECT_TRUE(m.root->get_component<AudioSource>()->enabled());
    EXPECT_TRUE(m.c->is_invoking("reset"));

    // The light bike wears textures 0 to 4 only; a heavy one 5 to 9.
    std::set<std::string> worn;
    // The texture is picked anew for each ride, so 40 rides must show at least three of the five
    // allowed ones.
    for (int i = 0; i < 40; ++i) {
        m.run(20);
        worn.insert(m.body->material.main_texture->name);
    }
    for (const std::string& n : worn) EXPECT_LT(std::stoi(n), 5) << n;
    EXPECT_GT(worn.size(), 2u);
}

TEST(set_texture_of_bike_and_deactive_when_anim_complete, NoRideWithoutTheMenuOrWithSoundOff) {
    MenuBike m(true);
    m.w.store().set_int(keys::Sound, 1);
    m.run(1.2);
    EXPECT_GE(std::stoi(m.body->material.main_texture->name), 5);
    EXPECT_FALSE(m.root->get_component<AudioSource>()->enabled());

    m.bg->set_active(false);
    m.run(20);  // the ride due now finds no menu: none is scheduled after it
    EXPECT_FALSE(m.c->is_invoking("reset"));
    // Bringing the menu back does not restart the rides, since the chain ended when a ride found
    // it inactive.
    m.bg->set_active(true);
    m.run(40);
    EXPECT_FALSE(m.c->is_invoking("reset"));

    // No call is pending by now, so one is scheduled by hand to give not_to_invoke something to
    // cancel.
    m.c->invoke("reset", 1);
    m.c->not_to_invoke();
    EXPECT_FALSE(m.c->is_invoking("reset"));
}

}  // namespace
}  // namespace skv
