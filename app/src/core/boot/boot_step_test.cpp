#include "core/boot/boot_step.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <functional>
#include <string>
#include <vector>

#include "core/boot/boot_test_support.h"

namespace quorvel::boot {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BootStepTest : public ::testing::Test, protected testing::LogHarness {};

TEST_F(BootStepTest, AStepInTimeCompletesWithoutAWord) {
    Promise<void> action(scheduler);
    Future<void> step = bootStep(scheduler, "windowManager.ensureInitialized", [&] { return action.future(); }, logger);
    scheduler.advance(1999ms);
    EXPECT_FALSE(step.isReady());
    action.setValue();
    scheduler.runUntilIdle();
    EXPECT_TRUE(step.hasValue());
    EXPECT_THAT(entries(), IsEmpty());
}

TEST(BootStepSkipTest, ALateFailingOrThrowingStepIsSkippedWithOneWarning) {
    struct Row {
        std::string name;
        // The action, given the harness's scheduler and a promise nobody completes.
        std::function<Future<void>(Scheduler&, Promise<void>&)> action;
        Scheduler::Duration until;
        std::string entry;
    };
    const std::vector<Row> rows{
        {"hangs", [](Scheduler&, Promise<void>& never) { return never.future(); }, 2s,
         "W Boot step skipped: windowManager.ensureInitialized | timed out after 2000 ms"},
        {"fails",
         [](Scheduler& s, Promise<void>&) { return makeFailedFuture<void>(s, std::runtime_error("no display")); }, 0s,
         "W Boot step skipped: windowManager.ensureInitialized | no display"},
        {"throws", [](Scheduler&, Promise<void>&) -> Future<void> { throw std::runtime_error("plugin missing"); }, 0s,
         "W Boot step skipped: windowManager.ensureInitialized | plugin missing"},
        {"gives no future", [](Scheduler&, Promise<void>&) { return Future<void>(); }, 0s,
         "W Boot step skipped: windowManager.ensureInitialized | the boot step gave no future"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testing::LogHarness harness;
        Promise<void> never(harness.scheduler);
        Future<void> step = bootStep(
            harness.scheduler, "windowManager.ensureInitialized",
            [&] { return row.action(harness.scheduler, never); }, harness.logger);
        harness.scheduler.advance(row.until - 1ms > 0ms ? row.until - 1ms : 0ms);
        if (row.until > 0ms) {
            EXPECT_FALSE(step.isReady());
        }
        harness.scheduler.advance(row.until > 0ms ? 1ms : 0ms);
        ASSERT_TRUE(step.hasValue());
        EXPECT_THAT(harness.entries(), ElementsAre(row.entry));
    }
}

TEST_F(BootStepTest, ALateStepThatFinishesAfterTheLimitChangesNothing) {
    Promise<void> action(scheduler);
    Future<void> step = bootStep(scheduler, "windowManager.ensureInitialized", [&] { return action.future(); }, logger);
    scheduler.advance(2s);
    ASSERT_TRUE(step.hasValue());
    action.setException(std::runtime_error("too late"));
    scheduler.runUntilIdle();
    EXPECT_EQ(entries().size(), 1U);
}

}  // namespace
}  // namespace quorvel::boot
