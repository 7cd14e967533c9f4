/*
 * Pins the exact text an EventLog collects: a case adds events, chains typed fields onto them and
 * compares the joined JSON lines. Lines are kept only after the log is switched on, while the
 * count goes up either way. The last case reaches the log through a World, where loading a scene
 * adds an event by itself.
 */
#include "common/event_log.hpp"

#include <gtest/gtest.h>

#include "common/world.hpp"

namespace skv {
namespace {

TEST(EventLog, WritesOneJsonObjectPerLineWithEscapedTexts) {
    EventLog log;
    log.set_enabled(true);
    log.add("pickup", 7).text("tag", "fuel").integer("lane", 2).flag("shield", false);
    // The newline must come out as a backslash and an n, or one event would spread over two lines.
    log.add("note", 8).text("text", "a \"quoted\"\\ line\n\x01").number("x", 1.5);
    EXPECT_EQ(log.lines(),
              "{\"frame\":7,\"type\":\"pickup\",\"tag\":\"fuel\",\"lane\":2,\"shield\":false}\n"
              "{\"frame\":8,\"type\":\"note\",\"text\":\"a \\\"quoted\\\"\\\\ line\\n\\u0001\","
              "\"x\":1.5000}\n");
    log.clear();
    EXPECT_TRUE(log.lines().empty());
}

TEST(EventLog, WritesNothingWhileOffButCounts) {
    EventLog log;
    log.add("pickup", 1).text("tag", "fuel");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(log.count(), 1);
}

TEST(EventLog, NumbersThatAreNotFiniteAreNull) {
    EventLog log;
    log.set_enabled(true);
    // The division gives infinity, for which JSON has no number.
    log.add("x", 0).number("v", 1.0 / 0.0);
    EXPECT_EQ(log.lines(), "{\"frame\":0,\"type\":\"x\",\"v\":null}\n");
}

TEST(EventLog, SceneLoadsAreEvents) {
    World w;
    w.events().set_enabled(true);
    w.scenes().add("first", [](World& world) { world.create_object("a"); });
    ASSERT_TRUE(w.load_scene_now("first"));
    EXPECT_NE(w.events().lines().find("\"type\":\"scene_load\",\"scene\":\"first\",\"index\":0"),
              std::string::npos)
        << w.events().lines();
}

}  // namespace
}  // namespace skv
