#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "cloud/backend_failure.h"
#include "core/async/future.h"
#include "core/async/manual_scheduler.h"
#include "core/async/scheduler.h"

namespace quorvel::cloud_local::testing {

// Wall time that moves with a ManualScheduler's virtual time, from a fixed day.
class SchedulerWallClock final : public WallClock {
public:
    // 2024-01-01T00:00:00Z.
    static constexpr TimePoint kStart{std::chrono::seconds(1'704'067'200)};

    explicit SchedulerWallClock(const ManualScheduler& scheduler) : scheduler_(scheduler) {}
    TimePoint now() const override {
        return kStart + std::chrono::duration_cast<std::chrono::microseconds>(scheduler_.now() -
                                                                             ManualScheduler::kStartTime);
    }

private:
    const ManualScheduler& scheduler_;
};

// A wall clock that stays where the test puts it.
class SettableWallClock final : public WallClock {
public:
    explicit SettableWallClock(TimePoint time = SchedulerWallClock::kStart) : time_(time) {}
    TimePoint now() const override { return time_; }
    void set(TimePoint time) { time_ = time; }
    void advance(std::chrono::microseconds delta) { time_ += delta; }

private:
    TimePoint time_;
};

// Runs the scheduler until idle and gives the future's AuthFailure code: "" when it succeeded,
// "<not ready>" when it is still pending, "<other failure>" for any other failure.
template <class T>
std::string failureCode(ManualScheduler& scheduler, const Future<T>& future) {
    scheduler.runUntilIdle();
    if (!future.isReady()) {
        return "<not ready>";
    }
    if (future.hasValue()) {
        return "";
    }
    try {
        std::rethrow_exception(future.exception());
    } catch (const cloud::AuthFailure& failure) {
        return failure.code();
    } catch (...) {
        return "<other failure>";
    }
}

// The same for the failure's message.
template <class T>
std::optional<std::string> failureMessage(ManualScheduler& scheduler, const Future<T>& future) {
    scheduler.runUntilIdle();
    if (!future.isReady() || !future.hasFailed()) {
        return std::nullopt;
    }
    try {
        std::rethrow_exception(future.exception());
    } catch (const cloud::AuthFailure& failure) {
        return failure.message();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace quorvel::cloud_local::testing
