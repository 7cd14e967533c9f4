#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

class Script : public Component {
  public:
    std::vector<std::string> log;
    int ticks = 0;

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
        stop_all_routines();
        log.push_back("still_running_this_step");
        co_await next_frame();
        log.push_back("never");
    }
    Routine waits_for(RoutineHandle h) {
        co_await wait_routine(h);
        log.push_back("other_done");
    }
    void poke() { log.push_back("poked"); }
    void shout(std::string_view s) { log.push_back(std::string(s)); }
    void amount(float f) { log.push_back(std::to_string(int(f * 10))); }
    void where(Vec3 v) { log.push_back(std::to_string(int(v.z))); }
    void flat(Vec2 v) { log.push_back(std::to_string(int(v.y))); }
    void who(GameObject* o) { log.push_back(o ? o->name() : "null"); }

    OpTable ops() const override {
        static constexpr OpEntry table[] = {
            op<&Script::poke>("poke"),           op<&Script::shout>("shout"),
            op<&Script::amount>("amount"),       op<&Script::where>("where"),
            op<&Script::flat>("flat"),           op<&Script::who>("who"),
            op<&Script::game_wait>("game_wait"),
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
    EXPECT_EQ(s->ticks, 1);
    test::run_frames(w, 3);
    EXPECT_EQ(s->ticks, 4);
}

TEST_F(RoutineFixture, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    w.clock().set_time_scale(0.5f);
    s->start_routine(s->game_wait());
    s->start_routine(s->real_wait());
    test::run_frames(w, 61);
    EXPECT_EQ(s->log, (std::vector<std::string>{"before", "after_real"}));
    test::run_frames(w, 60);
    EXPECT_EQ(s->log.back(), "after_game");
    // Real time runs on while the game stands still.
    w.clock().set_time_scale(0);
    s->log.clear();
    s->start_routine(s->real_wait());
    s->start_routine(s->game_wait());
    test::run_frames(w, 70);
    EXPECT_EQ(s->log, (std::vector<std::string>{"before", "after_real"}));
}

TEST_F(RoutineFixture, NestedRoutinesRunInsideTheirCaller) {
    s->start_routine(s->parent());
    EXPECT_EQ(s->log, (std::vector<std::string>{"parent_in", "child_in"}));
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
    EXPECT_EQ(s->ticks, 1);
    EXPECT_EQ(s->log, (std::vector<std::string>{"stopping", "still_running_this_step"}));
    EXPECT_EQ(w.routines().live_count(), 0u);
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
    EXPECT_EQ(o.send_message("amount", std::string_view("not a number")), 0);
    EXPECT_EQ(o.send_message("poke", 3.0f), 1) << "an operation without argument takes any call";
    EXPECT_EQ(s->log, (std::vector<std::string>{"poked", "hey", "25", "7", "4", "other", "poked"}));
}

TEST_F(RoutineFixture, DelayedCallsRunInGameTimeInDueOrderAndWhileInactive) {
    w.clock().set_time_scale(2);
    s->invoke("shout_later_does_not_exist", 0.1f);
    EXPECT_TRUE(w.log().contains("shout_later_does_not_exist"));
    s->invoke("poke", 1.0f);
    s->invoke("game_wait", 0.5f);
    s->game_object().set_active(false);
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
    test::run_frames(w, 20);
    EXPECT_GE(s->log.size(), 2u);
    EXPECT_EQ(s->log[0], "before");
    w.destroy(s->game_object());
    test::run_frames(w, 30);
    EXPECT_EQ(w.invokes().size(), 0u) << "a destroyed component's calls are dropped";
}

}  // namespace
}  // namespace skv
