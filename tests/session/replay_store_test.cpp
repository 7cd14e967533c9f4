// The recording store: what a run found in the saved store, whatever it did to it after.

#include "session/replay_store.hpp"

#include <gtest/gtest.h>

#include "common/memory_store.hpp"

namespace skv {
namespace {

TEST(ReplayStore, KeepsEachValueAsTheRunFirstFoundIt) {
    MemoryStore saved;
    saved.set_int("Score", 500);
    saved.set_int("zero", 0);
    saved.set_string("day", "2026-01-01");
    saved.set_string("empty", "");
    saved.set_int("untouched", 7);
    ReplayStore store(saved);
    EXPECT_EQ(store.get_int("Score", 0), 500);
    store.set_int("Score", 900);  // the run's own write
    EXPECT_EQ(store.get_int("Score", 0), 900);
    store.set_string("day", "2026-01-02");    // written before it is read
    EXPECT_EQ(store.get_int("day", -1), -1);  // a text read as a number
    EXPECT_EQ(store.get_int("zero", 5), 0);
    EXPECT_EQ(store.get_string("empty", "x"), "");
    EXPECT_EQ(store.get_int("missing", 3), 3);
    store.set_int("new", 1);
    const std::vector<ReplayValue> want = {{"Score", 500},
                                           {"day", std::string("2026-01-01")},
                                           {"empty", std::string("")},
                                           {"zero", 0}};
    EXPECT_EQ(store.found(), want);
    EXPECT_EQ(saved.get_int("Score", 0), 900);  // everything reached the store underneath
    EXPECT_EQ(saved.get_int("new", 0), 1);
    store.flush();
    EXPECT_EQ(saved.flush_count(), 1);
}

}  // namespace
}  // namespace skv
