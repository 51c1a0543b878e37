#include "core/async_qt/qt_scheduler.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// Real time is unavoidable for the event loop adapter; every delay here stays within 50 ms.
// The watchdog only matters when a test is broken and would otherwise hang.
constexpr auto kWatchdog = 2s;

class QtSchedulerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "quorvel_core_async_qt_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    static void TearDownTestSuite() { app_.reset(); }

    // Runs the event loop until `quit` is called or the watchdog fires; false on the watchdog.
    bool runLoop() {
        bool finished = true;
        QTimer::singleShot(kWatchdog, &loop, [this, &finished] {
            finished = false;
            loop.quit();
        });
        loop.exec();
        return finished;
    }
    Scheduler::Callback quit() {
        return [this] { loop.quit(); };
    }
    Scheduler::Callback record(std::string label) {
        return [this, label] { log.push_back(label); };
    }

    static std::unique_ptr<QCoreApplication> app_;
    QEventLoop loop;
    QtScheduler scheduler;
    std::vector<std::string> log;
};

std::unique_ptr<QCoreApplication> QtSchedulerTest::app_;

TEST_F(QtSchedulerTest, RunsInDueOrderFifoAmongPosts) {
    scheduler.postDelayed(40ms, record("d40"));
    scheduler.postDelayed(10ms, record("d10"));
    scheduler.post(record("p1"));
    scheduler.postDelayed(0ms, record("p2"));
    scheduler.post([this] {
        log.push_back("p3");
        scheduler.post(record("nested"));
    });
    scheduler.postDelayed(45ms, quit());
    EXPECT_TRUE(log.empty());

    ASSERT_TRUE(runLoop());
    EXPECT_THAT(log, ElementsAre("p1", "p2", "p3", "nested", "d10", "d40"));
}

TEST_F(QtSchedulerTest, CancelledTimersNeverRun) {
    const auto dropped = scheduler.postDelayed(10ms, record("dropped"));
    const auto alsoDropped = scheduler.postDelayed(0ms, record("alsoDropped"));
    scheduler.postDelayed(20ms, record("kept"));
    scheduler.cancel(dropped);
    scheduler.cancel(alsoDropped);
    scheduler.postDelayed(30ms, quit());

    ASSERT_TRUE(runLoop());
    EXPECT_THAT(log, ElementsAre("kept"));
}

TEST_F(QtSchedulerTest, DelayedCallbacksWaitAtLeastTheirDelay) {
    const auto postedAt = scheduler.now();
    Scheduler::TimePoint ranAt;
    scheduler.postDelayed(15ms, [&] {
        ranAt = scheduler.now();
        loop.quit();
    });
    ASSERT_TRUE(runLoop());
    EXPECT_GE(ranAt - postedAt, 15ms);
}

TEST_F(QtSchedulerTest, PostsFromOtherThreadsRunOnTheSchedulerThread) {
    std::thread::id ranOn;
    std::thread([&] {
        scheduler.post([&] {
            ranOn = std::this_thread::get_id();
            loop.quit();
        });
    }).join();
    ASSERT_TRUE(runLoop());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(QtSchedulerTest, ExceptionsGoToTheHandlerAndTheLoopGoesOn) {
    std::vector<std::string> errors;
    scheduler.setExceptionHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            errors.emplace_back(ex.what());
        }
    });
    scheduler.post([] { throw std::runtime_error("boom"); });
    scheduler.post(record("after"));
    scheduler.postDelayed(5ms, quit());
    ASSERT_TRUE(runLoop());
    EXPECT_THAT(errors, ElementsAre("boom"));
    EXPECT_THAT(log, ElementsAre("after"));
}

TEST_F(QtSchedulerTest, DestroyingDropsPendingCallbacks) {
    int ran = 0;
    {
        QtScheduler local;
        local.post([&ran] { ++ran; });
        local.postDelayed(5ms, [&ran] { ++ran; });
    }
    scheduler.postDelayed(10ms, quit());
    ASSERT_TRUE(runLoop());
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace quorvel
