#include "race_fixture.hpp"

#include <gtest/gtest-spi.h>

#include "progress/operation_names.hpp"

namespace skv::test {
namespace {

// The race fixture fails a test whose race sends a name nobody on its target declares.
TEST(RaceFixture, FailsOnASendThatReachesNoComponent) {
    EXPECT_NONFATAL_FAILURE(
        {
            Race r;
            r.named("Canvas handler").send_message("no_such_operation");
        },
        "no_such_operation on Canvas handler");
}

TEST(RaceFixture, ADeclaredSendPasses) {
    Race r;
    EXPECT_GE(r.named("Canvas handler").send_message(ops::Pause_resume), 1);
    EXPECT_TRUE(r.unreceived.names().empty());
}

}  // namespace
}  // namespace skv::test
