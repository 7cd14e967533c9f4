/*
 * Checks that the generator builds a single ramp and from then on only moves it among three places
 * and three lanes. The Ramp fixture fills in the places and the template before finish_setup, then
 * runs one frame, so the ramp already stands when a test begins. A jump is played by hiding the
 * ramp and sending reset_position.
 */
#include "track/stunt_ramp.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

struct Ramp {
    World w;
    stunt_prefeb_generator* gen = nullptr;
    int built = 0;

    explicit Ramp(uint64_t seed = 1) : w(seed) {
        GameObject& holder = w.create_object("stunt_generator");
        gen = &holder.add_component<stunt_prefeb_generator>();
        // Three places on a stretch heading along +x, so a lane lies along world z.
        for (int i = 0; i < 3; ++i) {
            GameObject& p = w.create_object("place");
            p.set_position({100.0f * float(i), 0, 50});
            p.set_euler({0, 90, 0});
            gen->target_generation_points.emplace_back(&p);
        }
        gen->y_pos_to_add = 0.5f;
        // The lambda keeps this, so a Ramp must stay at one address for as long as the generator
        // may call it.
        gen->prefeb_to_generate = [this](World& world) -> GameObject& {
            ++built;
            GameObject& r = world.create_object("ramp");
            world.create_object("trigger", &r).set_tag("Stunt");
            return r;
        };
        w.finish_setup();
        test::run_frames(w, 1);
    }
};

TEST(stunt_prefeb_generator, OneRampStandsAtAPlaceInALane) {
    Ramp r;
    ASSERT_NE(r.gen->ramp(), nullptr);
    EXPECT_EQ(r.built, 1);
    Vec3 p = r.gen->ramp()->position();
    EXPECT_NEAR(p.y, 0.5f, 1e-4);
    EXPECT_TRUE(p.x == 0 || std::abs(p.x - 100) < 1e-3 || std::abs(p.x - 200) < 1e-3) << p.x;
    // The lane offset is taken from world z on this heading.
    float lane = 50 - p.z;
    // The places stand at z 50, so a ramp at z 35.5 reads as lane 14.5 and one at 64.5 as -14.5.
    EXPECT_TRUE(std::abs(lane + 14.5f) < 1e-3 || std::abs(lane) < 1e-3 ||
                std::abs(lane - 14.5f) < 1e-3)
        << lane;
    EXPECT_NEAR(r.gen->ramp()->euler().y, 90, 1e-3);
}

TEST(stunt_prefeb_generator, AJumpMovesTheSameRampAndShowsItAgain) {
    Ramp r;
    GameObject* ramp = r.gen->ramp();
    std::set<std::pair<int, int>> places;  // (x, z) rounded
    // Three places times three lanes make nine spots; the fixed seed makes the forty draws the
    // same on each run.
    for (int jump = 0; jump < 40; ++jump) {
        ramp->set_active(false);  // the contact handler hides it first
        r.w.find("stunt_generator")->send_message("reset_position");
        EXPECT_TRUE(ramp->active_self()) << "shown again at once";
        EXPECT_EQ(r.gen->ramp(), ramp) << "moved, never made again";
        Vec3 p = ramp->position();
        // Scaling z by ten keeps the half units apart from rounding: 35.5 becomes 355, and float
        // noise cannot split one spot into two.
        places.insert({int(std::lround(p.x)), int(std::lround(p.z * 10))});
    }
    EXPECT_EQ(r.built, 1);
    EXPECT_EQ(places.size(), 9u) << "every place and lane comes up";
}

}  // namespace
}  // namespace skv
