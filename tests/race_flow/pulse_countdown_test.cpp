/*
 * Watches the alpha of a heartbeat image frame by frame while play_bth_heartbeat makes it pulse.
 * With at_intro_seen set, each snap of the pulse also swaps the visible countdown image for the
 * next one, and one more snap hides the heartbeat object itself. Without the flag the pulse goes
 * on and the images stay untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ui_image.hpp"
#include "common/world.hpp"
#include "race_flow/pulse_countdown.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

TEST(PlayBthHeartbeat, EachSnapMovesTheCountdownOnAndTheSnapAfterTheLastHidesThePulse) {
    World w;
    GameObject& beat = w.create_object("heartbeat");
    UiImage& img = beat.add_component<UiImage>();
    img.color = {1, 0.5f, 0.1f, 1};
    auto& h = beat.add_component<play_bth_heartbeat>();
    h.change = 1;
    h.at_intro_seen = true;
    std::vector<GameObject*> images;
    for (int i = 0; i < 4; ++i) {
        GameObject& o = w.create_object("image_" + std::to_string(i));
        o.set_active(false);
        images.push_back(&o);
        h.three_two_one.emplace_back(&o);
    }
    std::vector<double> snaps;  // game time of each step of the countdown
    // Image 0 is already up after the first frame, so the first change recorded is the move to
    // image 1.
    int last = 0;
    w.step(kFrame);
    EXPECT_TRUE(images[0]->active_self());
    // The 10 second limit ends the loop if the pulse never hides, and the checks after it then
    // fail.
    while (beat.active_self() && w.clock().time() < 10) {
        w.step(kFrame);
        if (h.shown() != last || !beat.active_self()) {
            last = h.shown();
            snaps.push_back(w.clock().time());
        }
        EXPECT_GE(img.color.a, 0.48f);
        EXPECT_LE(img.color.a, 1.0f);
        EXPECT_EQ(img.color.g, 0.5f);  // the colour is kept
    }
    ASSERT_EQ(snaps.size(), 4u);  // images 1, 2, 3, then the pulse hidden
    for (size_t i = 1; i < snaps.size(); ++i) EXPECT_NEAR(snaps[i] - snaps[i - 1], 0.5, 0.05);
    EXPECT_FALSE(beat.active_self());
    EXPECT_TRUE(images[3]->active_self());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(images[size_t(i)]->active_self()) << i;
}

TEST(PlayBthHeartbeat, WithoutTheCountdownItOnlyPulsesAndRisesFirstFromBelowOne) {
    World w;
    GameObject& beat = w.create_object("heartbeat");
    UiImage& img = beat.add_component<UiImage>();
    img.color.a = 0.6f;
    auto& h = beat.add_component<play_bth_heartbeat>();
    h.change = 1;
    GameObject& image = w.create_object("image");
    image.set_active(false);
    h.three_two_one.emplace_back(&image);
    w.step(kFrame);
    EXPECT_GT(img.color.a, 0.6f);
    // 600 frames are 10 s, time for many snaps, so the image does not stay hidden merely because
    // the test was short.
    run_frames(w, 600);
    EXPECT_TRUE(beat.active_self());
    EXPECT_FALSE(image.active_self());
    EXPECT_EQ(h.shown(), 0);
}

}  // namespace
}  // namespace skv::test
