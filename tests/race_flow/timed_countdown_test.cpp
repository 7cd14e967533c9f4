/*
 * Steps lev_2_canvas through its countdown and checks which image is visible at given moments of
 * game time. Row builds the images as hidden children and registers them in order, run_to advances
 * the clock, and shown reports the single visible index. The tests also read the event lines and
 * the log the countdown leaves behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/world.hpp"
#include "race_flow/timed_countdown.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

struct Row {
    World w;
    std::vector<GameObject*> images;
    lev_2_canvas* c = nullptr;

    explicit Row(int n) {
        // Switched on before the first step, so the event for the first image is recorded too.
        w.events().set_enabled(true);
        GameObject& root = w.create_object("countdown");
        c = &root.add_component<lev_2_canvas>();
        for (int i = 0; i < n; ++i) {
            GameObject& o = w.create_object("image_" + std::to_string(i), &root);
            o.set_active(false);
            images.push_back(&o);
            c->three_two_one.emplace_back(&o);
        }
    }
    // Returns the index of the visible image, or -1 when none is, and fails the test if two are
    // visible at once.
    int shown() const {
        int found = -1;
        for (size_t i = 0; i < images.size(); ++i)
            if (images[i]->active_self()) {
                EXPECT_EQ(found, -1) << "two images shown";
                found = int(i);
            }
        return found;
    }
    // The small margin absorbs rounding in the summed frame times, which could otherwise cost one
    // extra step.
    void run_to(double t) {
        while (w.clock().time() < t - 1e-9) w.step(kFrame);
    }
};

TEST(Lev2Canvas, ShowsEachImageForTwoSecondsAndTheLastFromSixSecondsOn) {
    Row r(4);
    // Each delay counts from the frame that asked for it: a frame late at most per step.
    const std::pair<double, int> moments[] = {{0.05, 0}, {1.95, 0}, {2.1, 1}, {3.95, 1},
                                              {4.1, 2},  {5.95, 2}, {6.1, 3}, {30, 3}};
    for (auto [t, image] : moments) {
        r.run_to(t);
        EXPECT_EQ(r.shown(), image) << t;
    }
    // One countdown event per image shown, in order.
    const std::string& ev = r.w.events().lines();
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        // Each search begins where the previous match was found, so events out of order would not
        // be found.
        at = ev.find("\"type\":\"countdown\",\"image\":" + std::to_string(i), at);
        ASSERT_NE(at, std::string::npos) << i;
    }
    EXPECT_EQ(ev.find("\"image\":4"), std::string::npos);
}

TEST(Lev2Canvas, FollowsTheTimeScaleAndAShortRowStopsAtItsLastImage) {
    Row r(2);
    r.w.clock().set_time_scale(0.5f);
    // 180 frames are 3 s of real time but 1.5 s at half speed, still inside the first image's 2 s.
    run_frames(r.w, 60 * 3);  // 1.5 s of game time
    EXPECT_EQ(r.shown(), 0);
    r.run_to(20);
    EXPECT_EQ(r.shown(), 1);
    EXPECT_TRUE(r.w.log().contains("the countdown needs 4 images, it has 2"));
}

}  // namespace
}  // namespace skv::test
