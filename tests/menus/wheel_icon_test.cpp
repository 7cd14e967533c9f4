/*
 * Checks that is_daily_deal_present turns its wheel object while a spin is stored, and that a
 * changed count takes effect once the menu object has been switched off and on.
 */
#include "menus/wheel_icon.hpp"

#include <gtest/gtest.h>

#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

TEST(IsDailyDealPresent, TheIconTurnsWhileSpinsRemain) {
    World w;
    w.store().set_int(keys::daily_deals_chances, 1);
    GameObject& icon = w.create_object("wheel_icon");
    GameObject& menu = w.create_object("main_menu");
    is_daily_deal_present& p = menu.add_component<is_daily_deal_present>();
    p.wheel = &icon;
    w.finish_setup();
    run_frames(w, 60);
    EXPECT_TRUE(p.turning());
    // One second turns z by -50 degrees, which is read back as 310.
    EXPECT_NEAR(icon.local_euler().z, 360 - 50, 1.0f) << "50 degrees a second, clockwise";
    // The count is read again only when the menu shows again.
    w.store().set_int(keys::daily_deals_chances, 0);
    run_frames(w, 1);
    EXPECT_TRUE(p.turning());
    menu.set_active(false);
    menu.set_active(true);
    run_frames(w, 1);
    EXPECT_FALSE(p.turning());
    // The angle is kept to show that the icon stands still for 30 more frames.
    float z = icon.local_euler().z;
    run_frames(w, 30);
    EXPECT_FLOAT_EQ(icon.local_euler().z, z);
}

}  // namespace
}  // namespace skv::test
