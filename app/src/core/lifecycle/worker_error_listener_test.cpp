#include "core/lifecycle/worker_error_listener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "core/async/manual_scheduler.h"
#include "core/lifecycle/app_error_handlers.h"
#include "core/lifecycle/lifecycle_test_support.h"

namespace quorvel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WorkerErrorListenerTest : public ::testing::Test {
protected:
    ManualScheduler scheduler_;
    testing::LogCapture log_;
    AppErrorHandlers handlers_{log_.logger(), [] { return false; }};
};

TEST_F(WorkerErrorListenerTest, ErrorsOfAWorkerThreadAreLoggedOnTheSchedulerThread) {
    WorkerErrorListener listener(scheduler_, handlers_);
    auto body = listener.guard([] { throw std::runtime_error("index worker died"); });

    std::thread worker(body);
    worker.join();
    EXPECT_THAT(log_.entries(), IsEmpty());
    scheduler_.runAll();

    EXPECT_THAT(log_.entries(), ElementsAre("E Uncaught root isolate error | index worker died"));
}

TEST_F(WorkerErrorListenerTest, MessagesWithoutAnErrorOrAfterTheListenerAreDropped) {
    auto listener = std::make_unique<WorkerErrorListener>(scheduler_, handlers_);
    listener->send(WorkerErrorMessage{nullptr, std::string("frame0")});
    listener->send(WorkerErrorMessage{std::make_exception_ptr(std::runtime_error("in flight")), std::nullopt});
    auto body = listener->guard([] { throw std::runtime_error("after"); });
    listener.reset();
    body();
    scheduler_.runAll();

    EXPECT_THAT(log_.entries(), IsEmpty());
}

TEST(ProcessWorkerErrorListenerTest, InstallsOnceAndGuardedWorkersReportThroughIt) {
    // The process's listener lives as long as the process, and so must what it points at.
    static ManualScheduler scheduler;
    static testing::LogCapture log;
    static AppErrorHandlers handlers(log.logger(), [] { return false; });
    static ManualScheduler otherScheduler;

    WorkerErrorListener& first = installWorkerErrorListener(scheduler, handlers);
    WorkerErrorListener& second = installWorkerErrorListener(otherScheduler, handlers);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(workerErrorListener(), &first);

    std::thread worker([] { runGuardedWorker([] { throw std::runtime_error("scan thread"); }); });
    worker.join();
    scheduler.runAll();

    EXPECT_EQ(otherScheduler.pendingCount(), 0u);
    EXPECT_THAT(log.entries(), ElementsAre("E Uncaught root isolate error | scan thread"));
}

}  // namespace
}  // namespace quorvel
