/*
 * Checks that play_anim_while_paused moves an Animation on by itself when the clock's scale is 0.
 * It picks the clip added last and advances its time by kStep each frame, so the result depends on
 * the number of frames and not on their length.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/animation.hpp"
#include "common/world.hpp"
#include "race_flow/paused_animation.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

TEST(PlayAnimWhilePaused, MovesTheLastClipByAFixedStepPerFrameWhileTimeStandsStill) {
    World w;
    GameObject& panel = w.create_object("panel");
    GameObject& star = w.create_object("star", &panel);
    Animation& a = panel.add_component<Animation>();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "spin";
    clip->length = 10;
    clip->wrap = WrapMode::loop;
    AnimationTrack t;
    t.path = "star";
    t.property = TrackProperty::position;
    // x runs from 0 to 10 over 10 seconds, so the star's x equals the clip time and both can be
    // compared with the same number.
    t.keys = {{0, {0, 0, 0, 0}}, {10, {10, 0, 0, 0}}};
    clip->tracks.push_back(t);
    a.add_clip("idle", 1);
    a.add_clip(clip);
    a.autoplay = "spin";
    auto& p = panel.add_component<play_anim_while_paused>();
    p.name = "idle";  // overwritten: the last clip
    w.clock().set_time_scale(0);
    w.step(kFrame);
    EXPECT_EQ(p.name, "spin");
    run_frames(w, 10);
    // The first frame already moves the clip: 1 + 10 frames make 11 steps.
    EXPECT_NEAR(a.time("spin"), 11 * play_anim_while_paused::kStep, 1e-4);
    EXPECT_NEAR(star.local_position().x, 11 * play_anim_while_paused::kStep, 1e-3);
    // The step does not follow the frame time either.
    run_frames(w, 4, kFrame * 3);
    EXPECT_NEAR(a.time("spin"), 15 * play_anim_while_paused::kStep, 1e-4);
}

}  // namespace
}  // namespace skv::test
