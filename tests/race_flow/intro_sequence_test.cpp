/*
 * Plays the rider's intro in its two forms and checks clip, camera and switch at set times. The
 * scripted form slows the start clip, moves the camera at about 2 and 3.5 seconds and starts the
 * play at about 5; the short one goes from the start clip to slow_run and leaves the intro
 * showing. Both use one scene, wired in full before its setup is finished and then stepped by its
 * own clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/animation.hpp"
#include "common/world.hpp"
#include "race_flow/intro_sequence.hpp"
#include "race_flow/intro_switch.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

struct IntroScene {
    World w;
    handle_intro_and_play* switcher = nullptr;
    Animation* anim = nullptr;
    GameObject* cam_follow = nullptr;
    GameObject* game_play = nullptr;

    explicit IntroScene(bool level_1_intro, float start_length = 2) {
        GameObject& sw = w.create_object("switch");
        switcher = &sw.add_component<handle_intro_and_play>();
        GameObject& intro = w.create_object("intro");
        game_play = &w.create_object("game_play");
        switcher->intro = &intro;
        switcher->game_play = game_play;
        GameObject& rider = w.create_object("rider", &intro);
        anim = &rider.add_component<Animation>();
        anim->add_clip("start", start_length, false);
        anim->add_clip("slow_run", 0.8f, true);
        anim->add_clip("boom_boom", 1.5f, false);
        // The target hangs under the rider, so the camera cuts are checked in local coordinates.
        cam_follow = &w.create_object("cam_follow", &rider);
        auto& p = intro.add_component<player_intro_anim>();
        p.anim_obj = &rider;
        p.cam_follow = cam_follow;
        p.intro_gameplay_switcher_obj = &sw;
        p.level_1_intro = level_1_intro;
        w.finish_setup();
    }
    // Steps to a time since the first frame.
    void run_to(double seconds) {
        while (w.clock().time() < seconds - 1e-9) w.step(kFrame);
    }
};

TEST(PlayerIntroAnim, TheScriptedSequenceCutsTheCameraTwiceAndStartsThePlayAtFiveSeconds) {
    IntroScene s(true);
    s.w.step(kFrame);
    EXPECT_TRUE(s.anim->is_playing("start"));
    EXPECT_FLOAT_EQ(s.anim->clip_speed("start"), player_intro_anim::kStartSpeed);
    struct Moment {
        double t;
        Vec3 position, euler;
        bool playing;
        const char* clip;
    };
    // Each delay counts from the frame that asked for it: a frame late at most per step.
    const Moment moments[] = {
        {1.95, {0, 0, 0}, {0, 0, 0}, false, "start"},
        {2.1, {-15, 0, 15}, {0, 20, 0}, false, "start"},  // slowed: still running
        {3.45, {-15, 0, 15}, {0, 20, 0}, false, ""},
        {3.6, {0, 0, 0}, {0, 270, 0}, false, "boom_boom"},
        {4.95, {0, 0, 0}, {0, 270, 0}, false, "boom_boom"},
        {5.1, {0, 0, 0}, {0, 270, 0}, true, ""},
    };
    // The samples lie 0.05 seconds before and 0.1 after the changes at 2, 3.5 and 5, which leaves
    // room for the late frames. An empty clip name means the animation is not checked at that
    // moment.
    for (const Moment& m : moments) {
        s.run_to(m.t);
        Vec3 p = s.cam_follow->local_position(), e = s.cam_follow->local_euler();
        EXPECT_NEAR(p.x, m.position.x, 1e-4) << m.t;
        EXPECT_NEAR(p.z, m.position.z, 1e-4) << m.t;
        // Brought into 0 to 360, so that a yaw read back as -90 counts as 270.
        EXPECT_NEAR(std::fmod(e.y + 360, 360.0f), m.euler.y, 1e-3) << m.t;
        EXPECT_EQ(s.game_play->active_self(), m.playing) << m.t;
        if (*m.clip) {
            EXPECT_TRUE(s.anim->is_playing(m.clip)) << m.t;
        }
    }
    EXPECT_FALSE(s.switcher->intro_showing());
}

TEST(PlayerIntroAnim, TheShortSequenceRollsOnAndLeavesTheEndToTheFade) {
    IntroScene s(false, 1.5f);
    s.run_to(1.55);
    EXPECT_TRUE(s.anim->is_playing("slow_run"));
    s.run_to(10);
    // The scripted form would have switched at 5 seconds; at 10 this one still waits, as the scene
    // has no fade to end it.
    EXPECT_TRUE(s.switcher->intro_showing());
    EXPECT_FALSE(s.game_play->active_self());
    EXPECT_EQ(s.cam_follow->local_position().x, 0);
}

}  // namespace
}  // namespace skv::test
