/*
 * Checks that Handle_child_Behavior turns the saved "Player" number into bike and rider textures,
 * a fuel rate and a lane step, and that it passes lane buttons on to the ride. Dressed adds the
 * two meshes and the component to a ride rig. The saved number has to be stored before the first
 * frame, because that is when the dressing is done.
 */
#include <gtest/gtest.h>

#include <array>

#include "common/mesh_renderer.hpp"
#include "ride/bike_dresser.hpp"
#include "ride_rig.hpp"

namespace skv::test {
namespace {

struct Dressed {
    RideRig rig;
    Handle_child_Behavior* hcb = nullptr;
    MeshRenderer* bike_mesh = nullptr;
    MeshRenderer* rider_mesh = nullptr;
    std::array<TextureRef, 5> bikes, riders;

    Dressed() {
        // The bike's and the rider's main meshes, where the model puts them.
        bike_mesh = &rig.w.create_object("bike_crb", rig.heavy).add_component<MeshRenderer>();
        rider_mesh = &rig.w.create_object("biker-v3", rig.heavy).add_component<MeshRenderer>();
        hcb = &rig.bike_parent->add_component<Handle_child_Behavior>();
        hcb->heavy = rig.bike;
        for (int i = 0; i < 5; ++i) {
            // Each bike texture gets its own shade of red and each rider texture its own shade of
            // green, so a wrong index within a set can be noticed.
            bikes[size_t(i)] = make_solid_texture({float(i) / 5, 0, 0, 1});
            riders[size_t(i)] = make_solid_texture({0, float(i) / 5, 0, 1});
        }
        hcb->bike_texture = bikes;
        hcb->biker_texture = riders;
        // The starting rate, which the rows below with 0.02 expect to find still in place.
        rig.fuel->fuel_consuption = 0.02f;
    }
};

TEST(HandleChildBehavior, DressesTheBikeAndSetsFuelUseBySavedBike) {
    struct Case {
        int saved;
        bool at_intro;
        size_t texture;
        float fuel;
    };
    // Saved bikes 2 to 5 use texture index saved - 1, so 3 gives index 2, while 0, 1 and the
    // out-of-range 9 use index 0. The last row shows that at_intro still changes the textures but
    // leaves the fuel rate alone.
    const Case cases[] = {
        {0, false, 0, 0.02f},  {1, false, 0, 0.02f},   {2, false, 1, 0.0135f},
        {3, false, 2, 0.015f}, {4, false, 3, 0.0135f}, {5, false, 4, 0.0135f},
        {9, false, 0, 0.02f},  {3, true, 2, 0.02f},
    };
    for (const Case& c : cases) {
        Dressed d;
        d.rig.store().set_int("Player", c.saved);
        d.hcb->at_intro = c.at_intro;
        // Hidden on purpose: the first frame has to switch the bike back on.
        d.rig.bike->set_active(false);
        d.rig.frames(1);
        SCOPED_TRACE(c.saved);
        EXPECT_TRUE(d.rig.bike->active_self());
        EXPECT_TRUE(d.hcb->player_is_heavy);
        EXPECT_EQ(d.bike_mesh->material.main_texture, d.bikes[c.texture]);
        EXPECT_EQ(d.rider_mesh->material.main_texture, d.riders[c.texture]);
        EXPECT_FLOAT_EQ(d.rig.fuel->fuel_consuption, c.fuel);
    }
}

TEST(HandleChildBehavior, LaneButtonsActOnlyWhileTheBikeIsHeavy) {
    Dressed d;
    d.rig.frames(1);
    d.rig.bike_parent->send_message("swap_right");
    EXPECT_EQ(d.rig.sw->lane(), 3);
    d.rig.bike_parent->send_message("swap_left");  // accepted during the slide
    EXPECT_EQ(d.rig.sw->lane(), 2);
    // The swap before this was accepted in mid-slide, so the refusal that follows comes from this
    // flag and not from the slide.
    d.hcb->player_is_heavy = false;
    d.rig.bike_parent->send_message("swap_left");
    EXPECT_EQ(d.rig.sw->lane(), 2);
}

TEST(HandleChildBehavior, BikeThreeBurnsFasterAndSlidesAtFiftyFive) {
    // Dressed by Handle_child_Behavior: see the lane tests; here the whole tank.
    RideRig rig;
    rig.store().set_int("Player", 3);
    auto& hcb = rig.bike_parent->add_component<Handle_child_Behavior>();
    hcb.heavy = rig.bike;
    rig.frames(1);
    EXPECT_EQ(rig.sw->lane_step(), 55);
    EXPECT_FLOAT_EQ(rig.fuel->fuel_consuption, 0.015f);
    rig.run_until_dry();
    // A full tank of 1 at 0.015 per second lasts about 66.7 s; the tolerance is three frames.
    EXPECT_NEAR(rig.w.clock().time(), 1 / 0.015, 0.05);
}

}  // namespace
}  // namespace skv::test
