/*
 * Steps a World for four seconds and records the frame and clip of each new play on the
 * AudioSource, then compares them with the timers set on play_sounds.
 */
#include "menus/splash_sounds.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/audio_source.hpp"
#include "common/world.hpp"

namespace skv {
namespace {

TEST(play_sounds, PlaysTheFourClipsOnTheirTimetableEachCuttingOffTheLast) {
    World w;
    GameObject& o = w.create_object("splash_sounds");
    AudioSource& source = o.add_component<AudioSource>();
    auto& p = o.add_component<play_sounds>();
    p.invoke_timers = {0.5f, 1.0f, 2.0f, 3.0f};
    p.clips_to_play = {"title", "studio_logo", "typing", "shine"};
    w.finish_setup();
    struct Heard {
        long frame;
        std::string clip;
    };
    std::vector<Heard> heard;
    uint32_t serial = source.play_serial();
    for (long f = 1; f <= 240; ++f) {
        w.step(1.0 / 60);
        // A changed serial marks a new play even while the source is still sounding from the one
        // before.
        if (source.play_serial() != serial) {
            serial = source.play_serial();
            heard.push_back({f, source.clip});
        }
    }
    ASSERT_EQ(heard.size(), 4u);
    // At 60 steps a second a timer of 0.5 s is 30 steps, so the play is expected at frame 31, give
    // or take one.
    const Heard expected[] = {{31, "title"}, {61, "studio_logo"}, {121, "typing"}, {181, "shine"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(double(heard[i].frame), double(expected[i].frame), 1) << i;
        EXPECT_EQ(heard[i].clip, expected[i].clip);
    }
    EXPECT_TRUE(source.is_playing());
}

}  // namespace
}  // namespace skv
