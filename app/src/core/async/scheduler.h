#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace quorvel {

// The one event loop that UI-thread work runs on. Production uses the Qt adapter
// (QtScheduler); tests use ManualScheduler, whose time only moves when the test says so.
//
// post() and postDelayed() may be called from any thread; callbacks always run on the
// scheduler's own thread, in order of due time, FIFO among equal due times.
class Scheduler {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    using Duration = Clock::duration;
    using Callback = std::function<void()>;
    using TimerId = std::uint64_t;

    virtual ~Scheduler() = default;

    virtual void post(Callback callback) = 0;
    // Returns an id that cancel() accepts; ids are never 0.
    virtual TimerId postDelayed(Duration delay, Callback callback) = 0;
    // Cancelling a timer that already ran or was cancelled does nothing.
    virtual void cancel(TimerId id) = 0;
    virtual TimePoint now() const = 0;
};

// Wall-clock time (UTC), for time stamps that leave the process (log lines, records).
class WallClock {
public:
    using TimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;
    virtual ~WallClock() = default;
    virtual TimePoint now() const = 0;
};

// The real system clock.
class SystemWallClock final : public WallClock {
public:
    TimePoint now() const override {
        return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    }
};

}  // namespace quorvel
