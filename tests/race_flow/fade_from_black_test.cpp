/*
 * Fades a black image to clear and checks that its object then switches itself off, with the alpha
 * ending at exactly 0.
 */
#include <gtest/gtest.h>

#include "common/ui_image.hpp"
#include "common/world.hpp"
#include "race_flow/fade_from_black.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

TEST(Fadout, ClearsTheBlackThenHidesItsObject) {
    World w;
    GameObject& black = w.create_object("black");
    UiImage& img = black.add_component<UiImage>();
    img.color = {0, 0, 0, 1};
    black.add_component<fadout>().change = 2;
    w.step(kFrame);
    EXPECT_NEAR(img.color.a, 1 - 2 * kFrame, 1e-5);
    int frames = run_until(
        w, [&] { return !black.active_self(); }, 600);
    // At a change of 2 per second, alpha 1 is gone in 0.5 seconds.
    EXPECT_NEAR(frames * kFrame, 0.5, 3 * kFrame);
    EXPECT_EQ(img.color.a, 0);  // never below clear
}

}  // namespace
}  // namespace skv::test
