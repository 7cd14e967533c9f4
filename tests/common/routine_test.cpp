/*
 * Checks coroutine routines, operations called by name and delayed calls, all owned by a component
 * and driven by stepping the world. The Script component writes a word to its log at each stage,
 * so the order of the log shows when a routine started, waited, went on or was stopped. A routine
 * runs at once up to its first wait and is resumed by later frames. Stopping one does not cut off
 * the code that is running; it takes effect at the next wait. Destroying the component ends its
 * routines and drops its delayed calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

class Script : public Component {
  public:
    std::vector<std::string> log;
    int ticks = 0;

    // Has no end of its own, so a live count of zero after running it proves that something
    // stopped it.
    Routine counter() {
        for (;;) {
            ++ticks;
            co_await next_frame();
        }
    }
    Routine game_wait() {
        log.push_back("before");
        co_await wait_seconds(1.0f);
        log.push_back("after_game");
    }
    Routine real_wait() {
        co_await wait_real_seconds(1.0f);
        log.push_back("after_real");
    }
    Routine child() {
        log.push_back("child_in");
        co_await next_frame();
        log.push_back("child_out");
    }
    Routine parent() {
        log.push_back("parent_in");
        co_await child();
        log.push_back("parent_out");
    }
    Routine stopper() {
        log.push_back("stopping");
        // Returns normally even though the calling routine is among those stopped: the next line
        // still runs, and the wait after it is never left.
        stop_all_routines();
        log.push_back("still_running_this_step");
        co_await next_frame();
        log.push_back("never");
    }
    // The waypoint-message pattern: an operation by name that stops every routine of the
    // component and starts a fresh run.
    void restart() {
        // The order matters: starting first would let the stop end the fresh run too.
        stop_all_routines();
        start_routine(fresh());
    }
    Routine fresh() {
        log.push_back("fresh_in");
        co_await next_frame();
        log.push_back("fresh_next");
    }
    Routine restarts_by_message() {
        log.push_back("old_in");
        // The message is delivered inside this call, so the fresh run logs its first word before
        // old_after_call.
        game_object().send_message("restart");
        log.push_back("old_after_call");
        co_await next_frame();
        log.push_back("old_next");
    }
    Routine restarts_inside_child() {
        // The stop happens inside the awaited routine but must hold for this caller too, or
        // old_parent_after would be logged.
        co_await restarts_by_message();
        log.push_back("old_parent_after");
    }
    Routine stops_then_awaits_child() {
        stop_all_routines();
        log.push_back("own_code");
        co_await child();
        log.push_back("never");
    }
    Routine stops_then_awaits_nothing() {
        stop_all_routines();
        // An empty handle leaves nothing to wait for, so this wait could pass straight through. A
        // stopped routine must end here all the same.
        co_await wait_routine(RoutineHandle{});
        log.push_back("never");
    }
    Routine waits_for(RoutineHandle h) {
        co_await wait_routine(h);
        log.push_back("other_done");
    }
    void poke() { log.push_back("poked"); }
    void shout(std::string_view s) { log.push_back(std::string(s)); }
    // Logs tenths as a whole number, so 2.5 becomes 25 and the text does not depend on how floats
    // are printed.
    void amount(float f) { log.push_back(std::to_string(int(f * 10))); }
    void where(Vec3 v) { log.push_back(std::to_string(int(v.z))); }
    void flat(Vec2 v) { log.push_back(std::to_string(int(v.y))); }
    void who(GameObject* o) { log.push_back(o ? o->name() : "null"); }

    // Names are looked up in this table by messages, delayed calls and start_routine alike. A
    // routine such as game_wait sits beside plain functions and is started when its name is
    // called.
    OpTable ops() const override {
        static constexpr OpEntry table[] = {
            op<&Script::poke>("poke"),           op<&Script::shout>("shout"),
            op<&Script::amount>("amount"),       op<&Script::where>("where"),
            op<&Script::flat>("flat"),           op<&Script::who>("who"),
            op<&Script::game_wait>("game_wait"), op<&Script::restart>("restart"),
        };
        return table;
    }
};

struct RoutineFixture : ::testing::Test {
    World w;
    Script* s = nullptr;
    void SetUp() override {
        s = &w.create_object("script").add_component<Script>();
        w.finish_setup();
    }
};

TEST_F(RoutineFixture, StartsAtOnceAndResumesOncePerFrame) {
    s->start_routine(s->counter());
    // The first tick comes from the start itself, before any frame; three frames then add three.
    EXPECT_EQ(s->ticks, 1);
    test::run_frames(w, 3);
    EXPECT_EQ(s->ticks, 4);
}

TEST_F(RoutineFixture, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    w.clock().set_time_scale(0.5f);
    s->start_routine(s->game_wait());
    s->start_routine(s->real_wait());
    // 61 frames are just over 1 s of real time but about 0.51 s of game time at half scale.
    // Another 60 bring game time to about 1.01 s. The extra frame leaves room for rounding.
    test::run_frames(w, 61);
    EXPECT_EQ(s->log, (std::vector<std::string>{"before", "after_real"}));
    test::run_frames(w, 60);
    EXPECT_EQ(s->log.back(), "after_game");
    // Real time runs on while the game stands still.
    w.clock().set_time_scale(0);
    s->log.clear();
    s->start_routine(s->real_wait());
    s->start_routine(s->game_wait());
    // real_wait starts first but logs nothing until its wait is over, so the other routine's word
    // leads the log.
    test::run_frames(w, 70);
    EXPECT_EQ(s->log, (std::vector<std::string>{"before", "after_real"}));
}

TEST_F(RoutineFixture, NestedRoutinesRunInsideTheirCaller) {
    s->start_routine(s->parent());
    EXPECT_EQ(s->log, (std::vector<std::string>{"parent_in", "child_in"}));
    // One frame finishes the child and its caller: the caller goes on in the step in which the
    // child returns, not a frame later.
    w.step(test::kFrame);
    EXPECT_EQ(s->log,
              (std::vector<std::string>{"parent_in", "child_in", "child_out", "parent_out"}));
    EXPECT_EQ(w.routines().live_count(), 0u);
}

TEST_F(RoutineFixture, WaitsForAnotherRoutine) {
    RoutineHandle h = s->start_routine(s->game_wait());
    s->start_routine(s->waits_for(h));
    test::run_frames(w, 30);
    EXPECT_EQ(s->log.size(), 1u);
    test::run_frames(w, 40);
    EXPECT_EQ(s->log, (std::vector<std::string>{"before", "after_game", "other_done"}));
}

TEST_F(RoutineFixture, StopAllEndsEveryRoutineEvenTheOneAskingForIt) {
    s->start_routine(s->counter());
    s->start_routine(s->stopper());
    test::run_frames(w, 3);
    // The counter ran once on starting and was stopped before the first frame, so its tick count
    // stays at 1.
    EXPECT_EQ(s->ticks, 1);
    EXPECT_EQ(s->log, (std::vector<std::string>{"stopping", "still_running_this_step"}));
    EXPECT_EQ(w.routines().live_count(), 0u);
}

TEST_F(RoutineFixture, AStoppedRoutineNeverGoesPastItsNextWait) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // fixture's Script passed in.
        Routine (*routine)(Script&);
        std::vector<std::string> at_start, after_step;
    };
    const Case cases[] = {
        {"stopped by a message that starts a fresh run",
         [](Script& x) { return x.restarts_by_message(); },
         {"old_in", "fresh_in", "old_after_call"},
         {"old_in", "fresh_in", "old_after_call", "fresh_next"}},
        {"stopped inside a nested routine: the caller does not go on",
         [](Script& x) { return x.restarts_inside_child(); },
         {"old_in", "fresh_in", "old_after_call"},
         {"old_in", "fresh_in", "old_after_call", "fresh_next"}},
        {"stopped by its own code: it never enters the routine it awaits next",
         [](Script& x) { return x.stops_then_awaits_child(); },
         {"own_code"},
         {"own_code"}},
        {"stopped by its own code: a wait with nothing to wait for does not carry on",
         [](Script& x) { return x.stops_then_awaits_nothing(); },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one Script, so the log is emptied for each, and the live count at the
        // end of the loop makes sure that no routine leaks into the next case.
        s->log.clear();
        s->start_routine(c.routine(*s));
        EXPECT_EQ(s->log, c.at_start);
        // The fresh run logs its last word in the first frame; the second shows that nothing
        // follows it.
        test::run_frames(w, 2);
        EXPECT_EQ(s->log, c.after_step);
        EXPECT_EQ(w.routines().live_count(), 0u);
    }
}

// Starts a counting routine from its first update.
class UpdateStarter : public Component {
  public:
    int resumes = 0;
    bool started = false;
    Routine count() {
        for (;;) {
            ++resumes;
            co_await next_frame();
        }
    }
    void update() override {
        // exchange() gives back the old flag and sets it in one go, so just the first update
        // starts the routine.
        if (!std::exchange(started, true)) start_routine(count());
    }
};

TEST(Routine, StartedInsideUpdateResumesOncePerStep) {
    World w;
    auto& u = w.create_object("u").add_component<UpdateStarter>();
    w.finish_setup();
    for (int frame = 1; frame <= 4; ++frame) {
        w.step(test::kFrame);
        // Starting already counts one resume. If the same step resumed the new routine again,
        // frame 1 would read 2.
        EXPECT_EQ(u.resumes, frame) << "frame " << frame;
    }
}

// Notes the game time of each call.
class Ticker : public Component {
  public:
    std::vector<double> times;
    void tick() { times.push_back(world().clock().time()); }
    OpTable ops() const override {
        static constexpr OpEntry table[] = {op<&Ticker::tick>("tick")};
        return table;
    }
};

TEST(Routine, RepeatingDelayedCallKeepsItsRhythmFromTheDueTime) {
    World w;
    auto& t = w.create_object("t").add_component<Ticker>();
    w.finish_setup();
    // 0.11 s is no whole number of frames: re-arming from the frame time would drift.
    const double first = 0.1, rate = 0.11;
    t.invoke_repeating("tick", float(first), float(rate));
    test::run_frames(w, 590);
    // Whole intervals since the first call, plus that call itself: 590 frames are about 9.83 s,
    // (9.83 - 0.1) / 0.11 is about 88.5, so 89 calls.
    ASSERT_EQ(t.times.size(), size_t((w.clock().time() - first) / rate) + 1);
    for (size_t k = 0; k < t.times.size(); ++k) {
        // Each due time is worked out from the first call and not from the one before. At 0.11 s,
        // or 6.6 frames, re-arming from the frame time would round every gap up to 7 frames and
        // end more than half a second late.
        double due = first + double(k) * rate;
        EXPECT_GE(t.times[k], due - 1e-5) << "call " << k;
        EXPECT_LT(t.times[k], due + test::kFrame) << "call " << k;
    }
}

TEST_F(RoutineFixture, ADestroyedComponentsRoutinesEndWithIt) {
    s->start_routine(s->counter());
    w.destroy(s->game_object());
    test::run_frames(w, 3);
    EXPECT_EQ(w.routines().live_count(), 0u);
}

TEST_F(RoutineFixture, RoutineOperationsStartByName) {
    RoutineHandle h = s->start_routine("game_wait");
    EXPECT_TRUE(w.routines().is_running(h));
    EXPECT_EQ(s->log, (std::vector<std::string>{"before"}));
    // An unknown name gives an invalid handle, so callers can test the result.
    EXPECT_FALSE(s->start_routine("no_such").valid());
}

TEST_F(RoutineFixture, OperationsByNameTakeTypedArgumentsAndIgnoreUnknownNames) {
    GameObject& other = w.create_object("other");
    GameObject& o = s->game_object();
    EXPECT_EQ(o.send_message("poke"), 1);
    EXPECT_EQ(o.send_message("shout", std::string_view("hey")), 1);
    EXPECT_EQ(o.send_message("amount", 2.5f), 1);
    EXPECT_EQ(o.send_message("where", Vec3{0, 0, 7}), 1);
    EXPECT_EQ(o.send_message("flat", Vec2{0, 4}), 1);
    EXPECT_EQ(o.send_message("who", &other), 1);
    EXPECT_EQ(o.send_message("nobody_has_this"), 0);
    // The result counts the operations that ran. An argument of the wrong type is refused, not
    // converted, and leaves nothing in the log.
    EXPECT_EQ(o.send_message("amount", std::string_view("not a number")), 0);
    EXPECT_EQ(o.send_message("poke", 3.0f), 1) << "an operation without argument takes any call";
    EXPECT_EQ(s->log, (std::vector<std::string>{"poked", "hey", "25", "7", "4", "other", "poked"}));
}

TEST_F(RoutineFixture, DelayedCallsRunInGameTimeInDueOrderAndWhileInactive) {
    w.clock().set_time_scale(2);
    s->invoke("shout_later_does_not_exist", 0.1f);
    // The unknown name is reported when the call is asked for, before any frame has run.
    EXPECT_TRUE(w.log().contains("shout_later_does_not_exist"));
    s->invoke("poke", 1.0f);
    s->invoke("game_wait", 0.5f);
    s->game_object().set_active(false);
    // At double speed game_wait, due at 0.5 s, runs before poke, due at 1 s, although it was asked
    // for later. After 31 frames, about 1.03 s, poke has run too, while the second word of
    // game_wait is still outstanding.
    test::run_frames(w, 16);  // 0.53 game seconds
    EXPECT_EQ(s->log, (std::vector<std::string>{"before"}));
    test::run_frames(w, 15);
    EXPECT_EQ(s->log, (std::vector<std::string>{"before", "poked"}));
    EXPECT_FALSE(s->is_invoking("poke"));
}

TEST_F(RoutineFixture, CancelledAndOrphanedDelayedCallsDoNotFire) {
    s->invoke("poke", 0.2f);
    s->invoke_repeating("game_wait", 0.1f, 0.1f);
    EXPECT_TRUE(s->is_invoking("poke"));
    s->cancel_invoke("poke");
    // 20 frames are a third of a second, enough for calls due at 0.1, 0.2 and 0.3 s; two are
    // required, which leaves some slack.
    test::run_frames(w, 20);
    EXPECT_GE(s->log.size(), 2u);
    EXPECT_EQ(s->log[0], "before");
    // The repeating call is still armed here, so an empty list afterwards shows that the teardown
    // removed it.
    w.destroy(s->game_object());
    test::run_frames(w, 30);
    EXPECT_EQ(w.invokes().size(), 0u) << "a destroyed component's calls are dropped";
}

// Asks a component that goes in the same teardown for a delayed call, and whether it has one.
class Prodder : public Component {
  public:
    Script* target = nullptr;
    std::vector<std::string>* seen = nullptr;
    void on_destroy() override {
        // Calls a component that has already been torn down, so its memory must last until this
        // hook has run. That holds because both objects go in the same teardown.
        target->invoke("poke", 0);
        seen->push_back(target->is_invoking("game_wait") ? "invoking" : "none");
    }
};

TEST_F(RoutineFixture, ATornDownComponentTakesNoNewDelayedCalls) {
    // Both go with one teardown, the script first; its calls are gone for the prodder's hook,
    // and the call the hook asks for never fires on the freed script.
    s->invoke_repeating("game_wait", 0.1f, 0.1f);
    std::vector<std::string> seen;
    auto& p = w.create_object("prodder").add_component<Prodder>();
    p.target = s;
    // seen is local to the test while the world belongs to the fixture, so the prodder must be
    // destroyed before the test ends or its hook would write to a dead vector.
    p.seen = &seen;
    w.finish_setup();
    w.destroy(s->game_object());
    w.destroy(p.game_object());
    test::run_frames(w, 10);
    EXPECT_EQ(seen, (std::vector<std::string>{"none"}));
    EXPECT_EQ(w.invokes().size(), 0u);

    // A component destroyed alone, mid-frame, and given a call before the frame ends.
    Script& lone = w.create_object("lone").add_component<Script>();
    w.finish_setup();
    w.destroy(lone);
    // The reference is still usable because the component is not freed before the frame ends;
    // after the next run_frames it must not be touched.
    lone.invoke("poke", 0);
    EXPECT_FALSE(lone.is_invoking("poke"));
    test::run_frames(w, 10);
    EXPECT_EQ(w.invokes().size(), 0u);
}

}  // namespace
}  // namespace skv
