/*
 * Checks key sampling, clip time wrapping and the component that plays clips on scene objects. The
 * first two tests call sample and wrap_time directly with tables of times and expected values. The
 * others build a Rig, add clips, call start so that the tracks find their targets, then run whole
 * frames and read transforms, colours or the log back. Many clips are linear ramps, so an expected
 * pose is the clip time multiplied by a slope. Every rig has its own World, so two rigs can run
 * side by side without sharing a clock.
 */
#include "common/animation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "common/mesh_renderer.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

using test::kFrame;

AnimationTrack track(std::string path, TrackProperty p, std::initializer_list<AnimationKey> keys) {
    return AnimationTrack{std::move(path), p, keys};
}

// Puts the number in the first of the four key values and zeroes the rest, so it serves properties
// read from one value, such as ui_alpha and active, as well as moves along x.
AnimationKey key(float t, float x, KeyEase e = KeyEase::linear) {
    return {t, {x, 0, 0, 0}, e};
}
AnimationKey key3(float t, Vec3 v, KeyEase e = KeyEase::linear) {
    return {t, {v.x, v.y, v.z, 0}, e};
}

// The length is given apart from the keys, so a clip with a single key at 0 can still last a
// second, as the fixed poses in the cross-fade test do.
ClipRef make_clip(std::string name, float length, WrapMode wrap,
                  std::initializer_list<AnimationTrack> tracks) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->wrap = wrap;
    c->tracks = tracks;
    return c;
}

// x of "body" from 0 to 10 over one second.
ClipRef slide(std::string name = "slide", WrapMode wrap = WrapMode::once, float to = 10) {
    // With the default end, x is 10 times the clip time, so a test can read the time off the body:
    // an x of 2.5 means 0.25 s.
    return make_clip(std::move(name), 1, wrap,
                     {track("body", TrackProperty::position, {key(0, 0), key(1, to)})});
}

// An animated object with a child "body" and a grandchild "body/arm".
struct Rig {
    // The world has to stay the first member: members are initialised in declaration order, and
    // the references below are made from it, parents before children.
    World w;
    GameObject& root = w.create_object("rider");
    GameObject& body = w.create_object("body", &root);
    GameObject& arm = w.create_object("arm", &body);
    Animation& anim = root.add_component<Animation>();
    // Ends setup and runs one frame. A clip started by autoplay has therefore already moved on by
    // kFrame when this returns, while one played afterwards starts from 0.
    void start() {
        w.finish_setup();
        w.step(kFrame);
    }
    // Rounds to the nearest whole frame; cutting the fraction off could lose a frame when the
    // quotient lands just below a whole number.
    void run(float seconds) { test::run_frames(w, int(std::lround(seconds / kFrame))); }
};

TEST(AnimationTrack, SamplesBetweenKeysByTheirEase) {
    struct Case {
        const char* what;
        AnimationTrack t;
        float at;
        TrackValue want;
    };
    using P = TrackProperty;
    // A smooth key eases by 3u² - 2u³: at u = 0.25 that is 0.1875 - 0.03125 = 0.15625. The left
    // key of a span decides its ease, so the third case stays at 0.25 although the next key is
    // smooth. Angles take the shorter turn and are not wrapped back: 350 to 30 is +40, giving 370
    // halfway, and 10 to 330 is -40, giving -10.
    const Case cases[] = {
        {"linear halfway", track("", P::position, {key(0, 0), key(2, 10)}), 1, {5}},
        {"smooth quarter",
         track("", P::position, {key(0, 0, KeyEase::smooth), key(1, 1)}),
         0.25f,
         {0.15625f}},
        {"smooth halfway",
         track("", P::position, {key(0, 0, KeyEase::smooth), key(1, 8)}),
         0.5f,
         {4}},
        {"the ease of the key left",
         track("", P::position, {key(0, 0), key(1, 1, KeyEase::smooth), key(2, 2)}),
         0.25f,
         {0.25f}},
        {"step holds", track("", P::position, {key(0, 3, KeyEase::step), key(1, 9)}), 0.99f, {3}},
        {"held before the first key", track("", P::position, {key(1, 4), key(2, 8)}), 0.5f, {4}},
        {"held after the last key", track("", P::position, {key(1, 4), key(2, 8)}), 5, {8}},
        {"a single key", track("", P::position, {key(0.5f, 7)}), 0.1f, {7}},
        {"angles the short way up", track("", P::rotation, {key(0, 350), key(1, 30)}), 0.5f, {370}},
        {"angles the short way down",
         track("", P::rotation, {key(0, 10), key(1, 330)}),
         0.5f,
         {-10}},
        {"active always steps",
         track("", P::active, {key(0, 1, KeyEase::smooth), key(1, 0)}),
         0.9f,
         {1}},
        {"colour on all four",
         track("", P::color, {{0, {0, 0, 0, 0}}, {1, {1, 0.5f, 0.2f, 1}}}),
         0.5f,
         {0.5f, 0.25f, 0.1f, 0.5f}},
    };
    for (const Case& c : cases) {
        TrackValue got = c.t.sample(c.at);
        // Compares just the values the property uses.
        for (int i = 0; i < value_count(c.t.property); ++i)
            EXPECT_NEAR(got[size_t(i)], c.want[size_t(i)], 1e-4f) << c.what << " value " << i;
    }
}

TEST(AnimationClip, WrapModesMapClipTime) {
    struct Case {
        WrapMode wrap;
        double t;
        float want;
    };
    // The clip is 2 s long. Loop takes the remainder, so 4 gives 0 rather than 2. Ping-pong has a
    // period of 4: 2.5 is on the way back and gives 4 - 2.5 = 1.5, 4.25 is 0.25 into the second
    // round, and 6 is the turning point at 2.
    const Case cases[] = {
        {WrapMode::once, 0.5, 0.5f},      {WrapMode::once, 3, 2},
        {WrapMode::clamp_forever, 7, 2},  {WrapMode::loop, 2.5, 0.5f},
        {WrapMode::loop, 4, 0},           {WrapMode::ping_pong, 1.5, 1.5f},
        {WrapMode::ping_pong, 2.5, 1.5f}, {WrapMode::ping_pong, 4.25, 0.25f},
        {WrapMode::ping_pong, 6, 2},
    };
    for (const Case& c : cases) {
        AnimationClip clip{"c", 2, c.wrap, {}};
        EXPECT_NEAR(clip.wrap_time(c.t), c.want, 1e-5f) << wrap_name(c.wrap) << " at " << c.t;
    }
}

TEST(Animation, TracksMoveEveryKindOfTarget) {
    Rig r;
    // The targets get their components before start, because that is when tracks are bound and a
    // missing component is logged.
    auto& mesh = r.arm.add_component<MeshRenderer>();
    GameObject& panel = r.w.create_object("panel", &r.root);
    auto& rect = panel.add_component<UiRect>();
    auto& image = panel.add_component<UiImage>();
    auto& label = panel.add_component<UiText>();
    GameObject& flag = r.w.create_object("flag", &r.root);
    using P = TrackProperty;
    // The clip lasts 2 s, so at 1 s each two-key track stands halfway. The flag track has a key at
    // 0.5 that switches the object off and one at 1.5 that switches it on again, so it is off at 1
    // s.
    r.anim.add_clip(
        make_clip("all", 2, WrapMode::once,
                  {track("body", P::position, {key3(0, {0, 0, 0}), key3(2, {2, 4, 6})}),
                   track("body", P::rotation, {key3(0, {0, 0, 0}), key3(2, {0, 90, 0})}),
                   track("body/arm", P::scale, {key3(0, {1, 1, 1}), key3(2, {3, 3, 3})}),
                   track("body/arm", P::color, {{0, {1, 1, 1, 1}}, {2, {0, 0, 1, 0}}}),
                   track("panel", P::ui_alpha, {key(0, 0), key(2, 1)}),
                   track("panel", P::ui_position, {{0, {0, -400}}, {2, {0, 0}}}),
                   track("flag", P::active, {key(0, 1), key(0.5f, 0), key(1.5f, 1)}),
                   track("", P::position, {key3(0, {0, 0, 0}), key3(2, {0, 0, 8})})}));
    r.start();
    ASSERT_TRUE(r.anim.play("all"));
    r.run(1);
    EXPECT_NEAR(r.body.local_position().y, 2, 1e-3);
    EXPECT_NEAR(r.body.local_euler().y, 45, 1e-2);
    EXPECT_NEAR(r.arm.local_scale().x, 2, 1e-3);
    EXPECT_NEAR(mesh.material.color.r, 0.5f, 1e-3);
    EXPECT_NEAR(mesh.material.color.a, 0.5f, 1e-3);
    // One ui_alpha track drives the alpha of both the image and the text on the panel.
    EXPECT_NEAR(image.color.a, 0.5f, 1e-3);
    EXPECT_NEAR(label.color.a, 0.5f, 1e-3);
    EXPECT_NEAR(rect.anchored_position.y, -200, 1e-1);
    EXPECT_FALSE(flag.active_self());
    EXPECT_NEAR(r.root.local_position().z, 4, 1e-3) << "\"\" is the animated object itself";
    // Brings the total to 2.1 s, past the end at 2 s, so the clip stops by itself; the exact
    // comparison below shows that the last key is written and not a sample from just before it.
    r.run(1.1f);
    EXPECT_TRUE(flag.active_self());
    EXPECT_FALSE(r.anim.is_playing());
    EXPECT_EQ(r.body.local_position(), (Vec3{2, 4, 6}))
        << "a clip played once ends on its last key";
    EXPECT_NEAR(r.body.local_euler().y, 90, 1e-3);
}

TEST(Animation, LoopAndPingPongWrapWhileOnceStopsAndClampHolds) {
    struct Case {
        WrapMode wrap;
        float x_at_1_25;
        bool playing;
    };
    // After 1.25 s of a 1 s clip, loop is at 0.25 (x 2.5) and ping-pong is at 0.75 on the way back
    // (x 7.5). Once and clamp_forever both rest at 10 and differ in whether the clip still counts
    // as playing.
    const Case cases[] = {{WrapMode::loop, 2.5f, true},
                          {WrapMode::ping_pong, 7.5f, true},
                          {WrapMode::once, 10, false},
                          {WrapMode::clamp_forever, 10, true}};
    for (const Case& c : cases) {
        Rig r;
        r.anim.add_clip(slide("s", c.wrap));
        r.start();
        r.anim.play("s");
        r.run(1.25f);
        EXPECT_NEAR(r.body.local_position().x, c.x_at_1_25, 1e-2) << wrap_name(c.wrap);
        EXPECT_EQ(r.anim.is_playing(), c.playing) << wrap_name(c.wrap);
        // A clip that ran out is still the current one.
        EXPECT_EQ(r.anim.current(), "s");
    }
}

TEST(Animation, NormalizedTimeLengthAndSpeeds) {
    Rig r;
    // Four units in four seconds, so x equals the wrapped clip time in seconds.
    r.anim.add_clip(make_clip("long", 4, WrapMode::loop,
                              {track("body", TrackProperty::position, {key(0, 0), key(4, 4)})}));
    r.anim.add_clip(slide("short"));
    r.start();
    EXPECT_FLOAT_EQ(r.anim.length("long"), 4);
    // An unknown name gives a length of 0 and no failure.
    EXPECT_FLOAT_EQ(r.anim.length("nothing"), 0);
    EXPECT_EQ(r.anim.clip(0)->name, "long") << "clips keep the order they were added in";
    r.anim.play("long");
    r.run(1);
    EXPECT_NEAR(r.anim.normalized_time(), 0.25f, 1e-3);
    EXPECT_NEAR(r.anim.time("long"), 1, 1e-3);
    // Five seconds in all: 5 / 4 = 1.25 passes, while the pose uses the wrapped time of 1 s.
    r.run(4);
    EXPECT_NEAR(r.anim.normalized_time(), 1.25f, 1e-3) << "a looping clip counts its passes";
    EXPECT_NEAR(r.body.local_position().x, 1, 1e-2);

    // A clip's own speed and the player's speed multiply; the clip keeps its speed.
    r.anim.set_clip_speed("short", 1.5f);
    r.anim.speed = 2;
    r.anim.play("short");
    // 0.25 s times player speed 2 times clip speed 1.5 is 0.75 s of clip time, hence x = 7.5.
    r.run(0.25f);
    EXPECT_NEAR(r.anim.normalized_time("short"), 0.75f, 1e-3);
    EXPECT_NEAR(r.body.local_position().x, 7.5f, 1e-2);
    // No frame runs between this call and the check, so the pose has to be written by the call
    // itself.
    r.anim.set_normalized_time("short", 0.2f);
    EXPECT_NEAR(r.body.local_position().x, 2, 1e-3) << "setting the time moves the pose at once";
    EXPECT_FLOAT_EQ(r.anim.clip_speed("short"), 1.5f);
}

TEST(Animation, CrossFadeHalfwayGivesTheBlendOfBothPoses) {
    Rig r;
    using P = TrackProperty;
    r.body.set_local_euler({0, 0, 0});
    // Both clips hold fixed poses from single keys, so any change seen during the fade comes from
    // the blend weight and not from clip time.
    r.anim.add_clip(make_clip("left", 1, WrapMode::loop,
                              {track("body", P::position, {key(0, -10)}),
                               track("body", P::rotation, {key3(0, {0, 340, 0})})}));
    r.anim.add_clip(make_clip("right", 1, WrapMode::loop,
                              {track("body", P::position, {key(0, 10)}),
                               track("body", P::rotation, {key3(0, {0, 40, 0})}),
                               track("body/arm", P::scale, {key3(0, {3, 3, 3})})}));
    r.start();
    r.anim.play("left");
    r.run(0.5f);
    EXPECT_FLOAT_EQ(r.body.local_position().x, -10);
    r.anim.cross_fade("right", 1);
    EXPECT_EQ(r.anim.previous(), "left");
    // Halfway through the fade x is (-10 + 10) / 2 = 0. The turn from 340 to 40 is +60, so half of
    // it ends at 370, which reads as 10; a plain average would give 190. The arm's scale goes from
    // its own 1 towards 3 and is at 2.
    r.run(0.5f);
    EXPECT_NEAR(r.anim.blend(), 0.5f, 1e-3);
    EXPECT_NEAR(r.body.local_position().x, 0, 1e-3);
    EXPECT_NEAR(r.body.local_euler().y, 10, 1e-2) << "rotations blend the short way";
    EXPECT_NEAR(r.arm.local_scale().x, 2, 1e-3)
        << "a property only the new clip moves blends from its value when the fade began";
    // 1.1 s in all is past the 1 s fade, so the old clip is dropped and previous() is empty.
    r.run(0.6f);
    EXPECT_EQ(r.anim.previous(), "");
    EXPECT_NEAR(r.body.local_position().x, 10, 1e-3);

    // A fade begun while another runs starts from the blended pose, without a jump.
    r.anim.cross_fade("left", 1);
    // Halfway from 10 back to -10 the body is at 0. The next fade has to start there: x stays 0 on
    // the call, and half a second later it is (0 + 10) / 2 = 5. Starting from the pose of "left"
    // would jump to -10 instead.
    r.run(0.5f);
    r.anim.cross_fade("right", 1);
    EXPECT_NEAR(r.body.local_position().x, 0, 1e-3);
    r.run(0.5f);
    EXPECT_NEAR(r.body.local_position().x, 5, 1e-3);
}

TEST(Animation, UnscaledPlaybackMovesWhileTimeStandsStill) {
    Rig r;
    // Paths are relative to the object that holds the component, so this second player on "body"
    // reaches the arm as "arm". It moves a different object than the first player, so neither
    // overwrites the other.
    Animation& scaled = r.body.add_component<Animation>();
    r.anim.unscaled_time = true;
    r.anim.add_clip(slide());
    scaled.add_clip(make_clip("up", 1, WrapMode::once,
                              {track("arm", TrackProperty::position, {key(0, 0), key(1, 10)})}));
    r.start();
    r.anim.play("slide");
    scaled.play("up");
    // At scale 0 the unscaled player still gains 0.5 s and reaches x = 5; the other stays at time
    // 0 but counts as playing.
    r.w.clock().set_time_scale(0);
    r.run(0.5f);
    EXPECT_NEAR(r.body.local_position().x, 5, 1e-3);
    EXPECT_FLOAT_EQ(r.arm.local_position().x, 0);
    EXPECT_TRUE(scaled.is_playing());

    // Moving a clip's time by hand while paused moves its pose too.
    scaled.set_time("up", scaled.time("up") + 0.075f);
    EXPECT_NEAR(r.arm.local_position().x, 0.75f, 1e-4);
    r.w.step(kFrame);
    EXPECT_NEAR(r.arm.local_position().x, 0.75f, 1e-4);
}

TEST(Animation, APausedFadeKeepsWritingItsPoseAndResumesWhereItStood) {
    // Two rigs play the same fade; one is paused for a while, then both run on: the paused
    // one holds its pose against other writers, and ends where the other ends.
    using P = TrackProperty;
    // Leaves a rig 0.1 s into a 0.5 s fade. It takes the rig by reference because the members of a
    // Rig refer to its own world.
    auto rig = [](Rig& r) {
        r.anim.add_clip(slide("slide", WrapMode::loop));
        r.anim.add_clip(make_clip("still", 1, WrapMode::loop,
                                  {track("body", P::position, {key(0, 4), key(1, 4)}),
                                   track("body", P::rotation, {key3(0, {0, 30, 0})})}));
        r.start();
        r.anim.play("slide");
        r.run(0.25f);
        r.anim.cross_fade("still", 0.5f);
        r.run(0.1f);
    };
    Rig paused, running;
    rig(paused);
    rig(running);
    const Vec3 held = paused.body.local_position();
    paused.w.clock().set_time_scale(0);
    for (int i = 0; i < 5; ++i) {
        // Plays the part of another writer that moves the body between frames; the paused player
        // has to write its blended pose over it on every step, although its time does not advance.
        paused.body.set_local_position({-50, 0, 0});
        paused.body.set_local_euler({0, 90, 0});
        paused.w.step(kFrame);
        EXPECT_EQ(paused.body.local_position(), held) << "frame " << i;
        // The other rig is not stepped during this loop, so it still shows the pose of the same
        // moment.
        EXPECT_NEAR(paused.body.local_euler().y, running.body.local_euler().y, 1e-6);
    }
    paused.w.clock().set_time_scale(1);
    // 0.6 s is more than the 0.4 s left of the fade, so both rigs end on "still" alone. Exact
    // equality means that the paused frames added nothing to the fade or clip times.
    paused.run(0.6f);
    running.run(0.6f);
    EXPECT_EQ(paused.body.local_position(), running.body.local_position());
    EXPECT_EQ(paused.body.local_euler(), running.body.local_euler());
    EXPECT_EQ(paused.body.local_position().x, 4) << "a track whose keys agree holds their value";
}

TEST(Animation, MissingTargetsAreLoggedOnceAndLeftOut) {
    Rig r;
    using P = TrackProperty;
    // Three tracks cannot be bound: one has no object at its path, one no MeshRenderer, one no
    // UiRect. The fourth is good and shows that the failures do not stop the clip.
    r.anim.add_clip(make_clip(
        "c", 1, WrapMode::loop,
        {track("nobody/here", P::position, {key(0, 0), key(1, 5)}),
         track("body", P::color, {{0, {1, 0, 0, 1}}}), track("body", P::ui_position, {{0, {1, 1}}}),
         track("body/arm", P::position, {key(0, 0), key(1, 5)})}));
    r.start();
    // The messages are there before play is called, so binding does not wait for the clip to
    // start.
    EXPECT_TRUE(r.w.log().contains(
        "Animation on 'rider': clip 'c', track 'nobody/here' (position): no object at that path"));
    EXPECT_TRUE(r.w.log().contains("(color): the object has no MeshRenderer"));
    EXPECT_TRUE(r.w.log().contains("(ui_position): the object has no UiRect"));
    size_t lines = r.w.log().lines().size();
    r.anim.play("c");
    r.run(0.5f);
    EXPECT_NEAR(r.arm.local_position().x, 2.5f, 1e-2) << "the other tracks play";
    EXPECT_EQ(r.w.log().lines().size(), lines) << "bound once, logged once";

    // A target destroyed while the clip plays is reported once and skipped.
    r.w.destroy(r.arm);
    r.run(1);
    size_t gone = 0;
    for (const auto& l : r.w.log().lines()) gone += l.text.find("is gone") != std::string::npos;
    EXPECT_EQ(gone, 1u);
    EXPECT_FALSE(r.anim.play("none"));
    EXPECT_FALSE(r.anim.cross_fade("none"));
}

TEST(Animation, PlayingTheClipInFrontKeepsItRunningAndAutoplayStartsOne) {
    Rig r;
    r.anim.add_clip(slide("a", WrapMode::loop));
    r.anim.autoplay = "a";
    r.start();
    EXPECT_TRUE(r.anim.is_playing("a"));
    r.run(0.5f);
    r.anim.play("a");
    // Playing the current clip again does not rewind it. The extra kFrame is the frame run by
    // start, which autoplay already used; a restart would read 0.
    EXPECT_NEAR(r.anim.time(), 0.5f + float(kFrame), 1e-3);
    r.anim.stop();
    EXPECT_FALSE(r.anim.is_playing());
    float x = r.body.local_position().x;
    r.run(0.5f);
    EXPECT_FLOAT_EQ(r.body.local_position().x, x) << "a stopped clip leaves its pose";
}

TEST(Animation, AClipReplacedWhileItPlaysMovesItsNewTargets) {
    Rig r;
    r.anim.add_clip(slide("s", WrapMode::loop));
    r.start();
    r.anim.play("s");
    r.run(0.5f);
    // The same name replaces the clip but keeps its time: 0.5 s + 0.25 s = 0.75 s, and 4 × 0.75 =
    // 3 on the arm, which the old clip never moved.
    r.anim.add_clip(
        make_clip("s", 1, WrapMode::loop,
                  {track("body/arm", TrackProperty::position, {key(0, 0), key(1, 4)})}));
    r.run(0.25f);
    EXPECT_TRUE(r.anim.is_playing("s"));
    EXPECT_NEAR(r.arm.local_position().x, 3, 1e-2);
    // Covers both forms of the call, with and without a clip name.
    r.anim.set_time(std::nanf(""));
    r.anim.set_time("s", std::numeric_limits<float>::infinity());
    EXPECT_NEAR(r.anim.time(), 0.75f, 1e-3) << "times that are not numbers are ignored";
}

}  // namespace
}  // namespace skv
