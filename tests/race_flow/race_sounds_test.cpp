// The race's sound: which operation plays which clip on which source, the "Sound" switch,
// the engine pitch's divisor steps and the wheel's ticking.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/audio_source.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/race_sounds.hpp"
#include "race_flow/sound_counts.hpp"
#include "race_flow/wheel_tick.hpp"
#include "ride/path_mover.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

// A sound object with its four sources and short clip tables ("a0".., "g0".., "p0"..) and a
// carrier whose mover's speed the test sets.
struct SoundScene {
    World w;
    hoMove* mover = nullptr;
    sounds* s = nullptr;
    GameObject* obj = nullptr;
    AudioSource *engine = nullptr, *action = nullptr, *game_play = nullptr, *pickup = nullptr;

    // A setting of 0 means sound on. The constructor ends with one frame stepped, so the
    // components have started and, with sound on, the engine is already playing.
    explicit SoundScene(int sound_setting = 0) {
        w.store().set_int(keys::Sound, sound_setting);
        w.events().set_enabled(true);
        GameObject& carrier = w.create_object("carrier");
        mover = &carrier.add_component<hoMove>();
        // Keeps the mover from setting off by itself; the test alone decides the speed.
        mover->onStart = false;
        mover->speed = 0;
        obj = &w.create_object("Sound");
        obj->set_tag("Sound");
        // Creates a child object with a source, hands the source back through out and returns the
        // object, since sounds is given objects and not sources.
        auto src = [&](const char* name, AudioSource*& out) {
            GameObject& o = w.create_object(name, obj);
            out = &o.add_component<AudioSource>();
            return &o;
        };
        GameObject* e = src("engine", engine);
        engine->clip = "engine";
        engine->loop = true;
        GameObject* a = src("action", action);
        GameObject* g = src("game_play", game_play);
        GameObject* p = src("pickup", pickup);
        s = &obj->add_component<sounds>();
        s->player = &carrier;
        s->Engine_sound_obj = e;
        s->action_sound = a;
        s->game_play_sound = g;
        s->got_somthing_sound_obj = p;
        // The table sizes 4, 6 and 10 set the valid indexes for each source.
        for (int i = 0; i < 4; ++i) s->clip.push_back("a" + std::to_string(i));
        for (int i = 0; i < 6; ++i) s->game_play_clip.push_back("g" + std::to_string(i));
        for (int i = 0; i < 10; ++i)
            s->got_somthing_sound_obj_clip.push_back("p" + std::to_string(i));
        w.finish_setup();
        w.step(test::kFrame);
    }
    // A clip played once ends: what the mixer reports at the end of a clip.
    void finish_all() {
        // The engine is left out because it loops and has no end to report.
        for (AudioSource* a : {action, game_play, pickup}) a->mark_finished();
    }
    // Empties the log as it reads, so each call returns just what happened since the last one.
    std::string events() {
        std::string e = w.events().lines();
        w.events().clear();
        return e;
    }
};

// Each case sends an operation by name and checks that the clip lands on the right source, that
// the other two stay silent, and that the event line and the play count appear only with sound on.
TEST(Sounds, EachOperationPlaysItsClipOnItsSourceUnlessSoundIsOff) {
    struct Case {
        const char* op;
        int index;
        const char* source;
        const char* clip;
    };
    const Case cases[] = {
        {"play_player_action_sound", 0, "action", "a0"},
        {"play_player_action_sound", 3, "action", "a3"},
        {"play_game_play_commentry", 1, "game_play", "g1"},
        {"play_game_play_commentry", 5, "game_play", "g5"},
        {"play_something_got_commentry", 0, "pickup", "p0"},
        {"play_something_got_commentry", 9, "pickup", "p9"},
    };
    // Anything but 0 is off, as the listener volume reads it.
    for (int sound_off : {0, 1, 2}) {
        SoundScene sc(sound_off);
        EXPECT_EQ(sc.engine->is_playing(), sound_off == 0);
        EXPECT_EQ(sc.s->play_engine_sound_normal, sound_off == 0);
        EXPECT_EQ(sc.events().find("\"source\":\"engine\"") != std::string::npos, sound_off == 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.index) + " Sound " +
                         std::to_string(sound_off));
            // Each source is used by two cases, and one still playing would not start again, so
            // all three are ended first.
            sc.finish_all();
            EXPECT_EQ(sc.obj->send_message(c.op, OpArg{c.index}), 1);
            AudioSource* src = std::string(c.source) == "action"      ? sc.action
                               : std::string(c.source) == "game_play" ? sc.game_play
                                                                      : sc.pickup;
            EXPECT_EQ(src->clip, c.clip);  // assigned even when nothing plays
            EXPECT_EQ(src->is_playing(), sound_off == 0);
            for (AudioSource* other : {sc.action, sc.game_play, sc.pickup})
                EXPECT_TRUE(other == src || !other->is_playing());
            std::string want = std::string("{\"source\":\"") + c.source +
                               "\",\"index\":" + std::to_string(c.index) + ",\"clip\":\"" + c.clip +
                               "\"}";
            std::string got = sc.events();
            // The match leaves off the opening brace, so other fields may come before source in
            // the logged line.
            EXPECT_EQ(got.find(want.substr(1)) != std::string::npos, sound_off == 0) << got;
        }
        const auto& played = sc.w.statics<SoundCounts>().played;
        // No frame passes between the cases, so the welcome commentary cannot add to the count: 6
        // cases give 6 plays.
        EXPECT_EQ(played[1] + played[2] + played[3], sound_off == 0 ? 6 : 0);
    }
}

TEST(Sounds, ARequestWhileItsSourcePlaysOnlyAssignsTheClip) {
    SoundScene sc;
    sc.obj->send_message("play_something_got_commentry", OpArg{1});
    // The serial changes when a source starts to play, so an equal value afterwards proves that
    // the clip was not restarted.
    uint32_t serial = sc.pickup->play_serial();
    sc.obj->send_message("play_something_got_commentry", OpArg{3});
    EXPECT_EQ(sc.pickup->play_serial(), serial);  // not restarted
    EXPECT_EQ(sc.pickup->clip, "p3");
    EXPECT_EQ(sc.w.statics<SoundCounts>().played[3], 1);
    // Once the clip has ended the next request plays.
    sc.pickup->mark_finished();
    sc.obj->send_message("play_something_got_commentry", OpArg{4});
    EXPECT_NE(sc.pickup->play_serial(), serial);
}

TEST(Sounds, TheWelcomeCommentaryPlaysOneSecondAfterTheStartAndBadIndexesAreRefused) {
    SoundScene sc;
    // The constructor stepped one frame already: 56 frames are about 0.93 s, still too early, and
    // the 10 after them reach 1.1 s.
    test::run_frames(sc.w, 55);
    EXPECT_FALSE(sc.game_play->is_playing());
    test::run_frames(sc.w, 10);
    EXPECT_TRUE(sc.game_play->is_playing());
    EXPECT_EQ(sc.game_play->clip, "g0");
    // An index the table does not hold plays nothing, leaves the clip, and says so.
    sc.finish_all();
    // The table holds 6 clips, so 6 is the first index past its end.
    for (int bad : {-1, 6, 1000}) sc.obj->send_message("play_game_play_commentry", OpArg{bad});
    EXPECT_FALSE(sc.game_play->is_playing());
    EXPECT_EQ(sc.game_play->clip, "g0");
    EXPECT_TRUE(sc.w.log().contains("sounds: no clip 6 among the 6 of the game_play source"));
}

// The pitch is the speed over the divisor. A pitch above 2.25 raises the divisor by 15, a low one
// takes 15 off, and 40 is the floor. At a steady 100, 100 / 40 = 2.5 shifts up to 55, then 100 /
// 55 = 1.82 shifts back down. At a steady 150 the pitches are 3.75, 2.73 and 2.14, and the last
// calls for no shift either way, so 70 holds.
TEST(Sounds, TheEngineDivisorShiftsUpAndDownWithTheSpeed) {
    struct Case {
        const char* what;
        std::vector<float> speeds;  // one per frame
        std::vector<int> divisors;  // after each frame
    };
    // The limit itself does not shift: 90 / 40 is exactly 2.25 and stays at 40, while 91 / 40 =
    // 2.275 moves up to 55.
    const Case cases[] = {
        {"low speeds stay in the first gear", {0, 50, 89, 90}, {40, 40, 40, 40}},
        {"a rising speed shifts up past 2.25", {91, 120, 124, 160}, {55, 55, 70, 85}},
        {"a steady 100 alternates between 40 and 55", {100, 100, 100, 100}, {55, 40, 55, 40}},
        {"a steady 150 climbs two gears and stays", {150, 150, 150, 150}, {55, 70, 70, 70}},
        {"a falling speed shifts down, never below 40",
         {150, 150, 60, 60, 60, 0, 0},
         {55, 70, 55, 40, 40, 40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundScene sc;
        ASSERT_EQ(sc.s->divisor(), 40);
        for (size_t i = 0; i < c.speeds.size(); ++i) {
            sc.mover->speed = c.speeds[i];
            // The frame sets the pitch first and shifts afterwards, so the pitch is checked
            // against the divisor from before the step.
            int before = sc.s->divisor();
            test::run_frames(sc.w, 1);
            EXPECT_NEAR(sc.engine->pitch, c.speeds[i] / float(before), 1e-5f) << "frame " << i;
            EXPECT_EQ(sc.s->divisor(), c.divisors[i]) << "frame " << i;
        }
    }
}

TEST(Sounds, ABoostHoldsTheEnginePitchUntilItEnds) {
    SoundScene sc;
    sc.mover->speed = 100;
    // 0 switches the normal engine sound off, which holds the pitch at kBoostPitch and leaves the
    // divisor alone, though a speed of 100 would otherwise shift it in the first frame.
    sc.obj->send_message("play_engine_sound_normal", OpArg{0});
    test::run_frames(sc.w, 3);
    EXPECT_FLOAT_EQ(sc.engine->pitch, sounds::kBoostPitch);
    EXPECT_EQ(sc.s->divisor(), 40);
    sc.obj->send_message("play_engine_sound_normal", OpArg{1});
    test::run_frames(sc.w, 1);
    // The pitch follows the speed again: 100 / 40 = 2.5, with the divisor still at 40.
    EXPECT_FLOAT_EQ(sc.engine->pitch, 2.5f);
}

TEST(PlayTikTik, TicksWhilePegsPassThePointerOnlyWhenSwitchedOn) {
    World w;
    GameObject& pointer = w.create_object("pointer");
    pointer.set_local_position({0, 5, 0});
    GameObject& wheel = w.create_object("wheel");
    AudioSource& src = wheel.add_component<AudioSource>();
    play_tik_tik& t = wheel.add_component<play_tik_tik>();
    std::vector<GameObject*> pegs;
    for (int i = 0; i < 2; ++i) {
        pegs.push_back(&w.create_object("peg", &wheel));
        t.objs.emplace_back(pegs.back());
    }
    pegs[0]->set_local_position({0, 4, 0});  // 1 from the pointer at start
    pegs[1]->set_local_position({0, -4, 0});
    t.distance_from = &pointer;
    t.play_tik_tik_sound = true;  // the start switches it off
    w.finish_setup();
    test::run_frames(w, 1);
    EXPECT_FLOAT_EQ(t.threshold(), 1.95f);
    EXPECT_EQ(src.play_serial(), 0u);
    wheel.send_message("play_tik_tik_sound", OpArg{1});
    test::run_frames(w, 2);
    EXPECT_EQ(src.play_serial(), 2u);  // restarted every frame a peg is near
    // Now about 5.83 from the pointer, and the other peg is at 9, so both lie beyond the threshold
    // of 1.95.
    pegs[0]->set_local_position({3, 0, 0});
    test::run_frames(w, 2);
    EXPECT_EQ(src.play_serial(), 2u);  // nothing near: quiet
    // 1.5 from the pointer and so inside 1.95: the one frame adds one tick.
    pegs[1]->set_local_position({0, 3.5f, 0});
    test::run_frames(w, 1);
    EXPECT_EQ(src.play_serial(), 3u);
    // The peg stays near, so the silence comes from the switch alone.
    wheel.send_message("play_tik_tik_sound", OpArg{0});
    test::run_frames(w, 2);
    EXPECT_EQ(src.play_serial(), 3u);
}

}  // namespace
}  // namespace skv
