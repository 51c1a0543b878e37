#include "core/async/future.h"

#include "core/async/manual_scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

std::string messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

class FutureTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    std::vector<std::string> log;
};

TEST_F(FutureTest, ContinuationsNeverRunInsideResolveOrRegistration) {
    Promise<int> promise(scheduler);
    Future<int> future = promise.future();
    (void)future.then([&](int v) { log.push_back("before:" + std::to_string(v)); });

    promise.setValue(7);
    EXPECT_TRUE(future.isReady());
    EXPECT_TRUE(log.empty());

    (void)future.then([&](int v) { log.push_back("after:" + std::to_string(v)); });
    EXPECT_TRUE(log.empty());

    scheduler.runUntilIdle();
    EXPECT_THAT(log, ElementsAre("before:7", "after:7"));
}

TEST_F(FutureTest, ContinuationsRunInRegistrationOrderAndChainsInSequence) {
    Promise<int> promise(scheduler);
    Future<int> future = promise.future();
    auto chain = future.then([&](int v) {
                           log.push_back("a1");
                           return v + 1;
                       })
                     .then([&](int v) {
                         log.push_back("a2");
                         return std::to_string(v);
                     });
    (void)future.then([&](int) { log.push_back("b1"); });
    promise.setValue(1);

    scheduler.runUntilIdle();
    EXPECT_THAT(log, ElementsAre("a1", "b1", "a2"));
    EXPECT_EQ(chain.value(), "2");
}

TEST_F(FutureTest, ContinuationReturningAFutureIsFlattened) {
    Promise<int> outer(scheduler);
    Promise<std::string> inner(scheduler);
    Future<std::string> innerFuture = inner.future();
    Future<std::string> result = outer.future().then([innerFuture](int) { return innerFuture; });
    static_assert(std::is_same_v<decltype(result), Future<std::string>>);

    outer.setValue(1);
    scheduler.runUntilIdle();
    EXPECT_FALSE(result.isReady());

    inner.setValue("done");
    scheduler.runUntilIdle();
    EXPECT_EQ(result.value(), "done");
}

TEST_F(FutureTest, FailuresSkipContinuationsUntilRecovered) {
    Promise<int> promise(scheduler);
    bool skipped = true;
    Future<int> failed = promise.future()
                             .then([](int v) -> int { throw std::runtime_error("bad " + std::to_string(v)); })
                             .then([&](int v) {
                                 skipped = false;
                                 return v;
                             });
    Future<int> recovered = failed.recover([](std::exception_ptr e) { return static_cast<int>(messageOf(e).size()); });

    promise.setValue(3);
    scheduler.runUntilIdle();
    EXPECT_TRUE(skipped);
    ASSERT_TRUE(failed.hasFailed());
    EXPECT_EQ(messageOf(failed.exception()), "bad 3");
    EXPECT_THROW((void)failed.value(), std::runtime_error);
    EXPECT_EQ(recovered.value(), 5);
}

TEST_F(FutureTest, OnCompleteSeesEitherSide) {
    Promise<std::string> good(scheduler);
    Promise<std::string> bad(scheduler);
    std::vector<Outcome<std::string>> seen;
    good.future().onComplete([&](const Outcome<std::string>& o) { seen.push_back(o); });
    bad.future().onComplete([&](const Outcome<std::string>& o) { seen.push_back(o); });
    bad.setException(std::runtime_error("no"));
    good.setValue("yes");

    scheduler.runUntilIdle();
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_FALSE(seen[0].ok());
    EXPECT_EQ(seen[1].value(), "yes");
}

TEST_F(FutureTest, DestroyedPromiseBreaksItsFuture) {
    Future<int> orphan;
    bool continuationRan = false;
    {
        Promise<int> promise(scheduler);
        orphan = promise.future();
        (void)orphan.then([&](int) { continuationRan = true; });
    }
    ASSERT_TRUE(orphan.hasFailed());
    EXPECT_THROW((void)orphan.value(), BrokenPromise);

    Promise<int> replaced(scheduler);
    Future<int> first = replaced.future();
    replaced = Promise<int>(scheduler);  // the first promise is dropped by the assignment
    EXPECT_TRUE(first.hasFailed());

    scheduler.runUntilIdle();
    EXPECT_FALSE(continuationRan);
}

TEST_F(FutureTest, CompletingTwiceIsAnErrorUnlessTried) {
    Promise<int> promise(scheduler);
    promise.setValue(1);
    EXPECT_THROW(promise.setValue(2), std::logic_error);
    EXPECT_FALSE(promise.trySetValue(3));
    EXPECT_FALSE(promise.trySetException(std::make_exception_ptr(std::runtime_error("x"))));
    EXPECT_EQ(promise.future().value(), 1);
    EXPECT_THROW(promise.setException(std::exception_ptr()), std::invalid_argument);
}

TEST_F(FutureTest, ReadingEarlyOrFromAnInvalidHandleThrows) {
    Promise<int> promise(scheduler);
    EXPECT_THROW((void)promise.future().value(), std::logic_error);
    EXPECT_EQ(promise.future().exception(), nullptr);

    const Future<int> invalid;
    EXPECT_FALSE(invalid.valid());
    EXPECT_THROW((void)invalid.isReady(), std::logic_error);
}

TEST_F(FutureTest, VoidFuturesChain) {
    Promise<void> promise(scheduler);
    Future<int> next = promise.future().then([] { return 5; });
    Future<void> back = next.then([&](int v) { log.push_back(std::to_string(v)); });
    promise.setValue();

    scheduler.runUntilIdle();
    EXPECT_TRUE(back.hasValue());
    EXPECT_THAT(log, ElementsAre("5"));

    Future<void> failed = makeFailedFuture<void>(scheduler, std::runtime_error("v"));
    EXPECT_THROW(failed.value(), std::runtime_error);
    Future<void> healed = failed.recover([](std::exception_ptr) {});
    scheduler.runUntilIdle();
    EXPECT_TRUE(healed.hasValue());
}

TEST_F(FutureTest, ReadyAndFailedFactories) {
    EXPECT_EQ(makeReadyFuture(scheduler, 3).value(), 3);
    EXPECT_EQ(makeReadyFuture<std::string>(scheduler, "s").value(), "s");
    EXPECT_TRUE(makeReadyFuture(scheduler).hasValue());
    EXPECT_EQ(messageOf(makeFailedFuture<int>(scheduler, std::logic_error("l")).exception()), "l");
    const auto ptr = std::make_exception_ptr(std::runtime_error("p"));
    EXPECT_EQ(makeFailedFuture<int>(scheduler, ptr).exception(), ptr);
}

TEST_F(FutureTest, MoveOnlyValuesAndCallables) {
    Promise<std::unique_ptr<int>> promise(scheduler);
    auto token = std::make_unique<int>(10);
    Future<int> sum = promise.future().then(
        [token = std::move(token)](const std::unique_ptr<int>& v) { return *v + *token; });
    promise.setValue(std::make_unique<int>(5));
    scheduler.runUntilIdle();
    EXPECT_EQ(sum.value(), 15);
}

TEST_F(FutureTest, PromiseCompletedOnAnotherThreadContinuesOnTheSchedulerThread) {
    Promise<int> promise(scheduler);
    std::thread::id ranOn;
    Future<int> doubled = promise.future().then([&](int v) {
        ranOn = std::this_thread::get_id();
        return v * 2;
    });
    std::thread([p = std::move(promise)]() mutable { p.setValue(21); }).join();

    scheduler.runUntilIdle();
    EXPECT_EQ(doubled.value(), 42);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// Time-outs run on virtual time: a 5 s limit is checked by moving the manual clock.
struct TimeoutCase {
    const char* name;
    std::optional<Scheduler::Duration> completeAfter;  // none: never completes
    bool completeWithFailure;
    std::string expected;  // value, or "error:<message>"
    Scheduler::Duration readyAfter;
};

class FutureTimeoutTest : public ::testing::TestWithParam<TimeoutCase> {};

TEST_P(FutureTimeoutTest, FallbackOnlyWhenTheOriginalIsTooLate) {
    const TimeoutCase& row = GetParam();
    ManualScheduler scheduler;
    const auto start = scheduler.now();
    Promise<std::string> promise(scheduler);
    if (row.completeAfter) {
        scheduler.postDelayed(*row.completeAfter, [&] {
            if (row.completeWithFailure) {
                promise.setException(std::runtime_error("original failed"));
            } else {
                promise.setValue("original");
            }
        });
    }
    Future<std::string> guarded = promise.future().timeout(5s, "fallback");
    std::optional<Scheduler::Duration> readyAt;
    guarded.onComplete([&](const Outcome<std::string>&) { readyAt = scheduler.now() - start; });

    scheduler.advance(4999ms);
    if (!row.completeAfter || *row.completeAfter >= 5s) {
        EXPECT_FALSE(guarded.isReady()) << row.name;
    }
    scheduler.advance(10s);

    ASSERT_TRUE(guarded.isReady()) << row.name;
    const std::string actual =
        guarded.hasValue() ? guarded.value() : "error:" + messageOf(guarded.exception());
    EXPECT_EQ(actual, row.expected) << row.name;
    EXPECT_EQ(readyAt, row.readyAfter) << row.name;
    EXPECT_EQ(scheduler.pendingCount(), 0U) << row.name << ": the timer must not linger";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FutureTimeoutTest,
    ::testing::Values(TimeoutCase{"never completes", std::nullopt, false, "fallback", 5s},
                      TimeoutCase{"completes in time", 1s, false, "original", 1s},
                      TimeoutCase{"completes just in time", 4999ms, false, "original", 4999ms},
                      TimeoutCase{"completes too late", 6s, false, "fallback", 5s},
                      TimeoutCase{"fails in time", 2s, true, "error:original failed", 2s},
                      TimeoutCase{"fails too late", 7s, true, "fallback", 5s}),
    [](const ::testing::TestParamInfo<TimeoutCase>& param) {
        std::string name = param.param.name;
        for (char& c : name) {
            if (c == ' ') {
                c = '_';
            }
        }
        return name;
    });

TEST_F(FutureTest, CompletingFirstCancelsTheTimer) {
    Promise<int> promise(scheduler);
    Future<int> guarded = promise.future().timeout(5s, -1);
    EXPECT_EQ(scheduler.pendingCount(), 1U);
    promise.setValue(1);
    scheduler.runUntilIdle();
    EXPECT_EQ(guarded.value(), 1);
    EXPECT_EQ(scheduler.pendingCount(), 0U);
}

TEST_F(FutureTest, TimeoutWithComputedFallback) {
    Promise<int> slow(scheduler);
    int computed = 0;
    Future<int> guarded = slow.future().timeout(2s, [&] { return ++computed * 100; });
    Promise<int> throwing(scheduler);
    Future<int> broken = throwing.future().timeout(2s, []() -> int { throw std::runtime_error("no fallback"); });
    Promise<void> voidSlow(scheduler);
    Future<void> voidGuarded = voidSlow.future().timeout(2s, [&] { log.push_back("gave up"); });

    scheduler.advance(2s);
    EXPECT_EQ(guarded.value(), 100);
    EXPECT_EQ(computed, 1);
    EXPECT_EQ(messageOf(broken.exception()), "no fallback");
    EXPECT_TRUE(voidGuarded.hasValue());
    EXPECT_THAT(log, ElementsAre("gave up"));
}

TEST_F(FutureTest, TimeoutOrFailFailsWithTimeoutException) {
    Promise<int> promise(scheduler);
    Future<int> guarded = promise.future().timeoutOrFail(1500ms);
    scheduler.advance(1499ms);
    EXPECT_FALSE(guarded.isReady());
    scheduler.advance(1ms);
    ASSERT_TRUE(guarded.hasFailed());
    try {
        (void)guarded.value();
        FAIL() << "expected TimeoutException";
    } catch (const TimeoutException& e) {
        EXPECT_EQ(e.after(), 1500ms);
    }
    promise.setValue(5);  // too late: ignored
    scheduler.runUntilIdle();
    EXPECT_TRUE(guarded.hasFailed());
}

}  // namespace
}  // namespace quorvel
