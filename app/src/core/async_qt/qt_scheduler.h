#pragma once

#include "core/async/scheduler.h"
#include "core/async/timer_queue.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

class QObject;
class QTimer;

namespace quorvel {

// Scheduler on the Qt event loop of the thread that creates it (the UI thread in the app).
// Our own queue keeps the Scheduler ordering (due time, then FIFO) exact; one QTimer is armed
// for the earliest entry and a queued call wakes the loop when something is due now.
// post/postDelayed/cancel are thread-safe; callbacks run on the creating thread. Callbacks
// posted while a batch runs wait for the next turn of the event loop, so a callback that keeps
// re-posting itself cannot starve Qt's own events. Destroy it on its own thread; pending
// callbacks are then dropped without running.
class QtScheduler final : public Scheduler {
public:
    // Qt cannot carry exceptions through its event loop, so they end here. The default handler
    // logs with qCritical and carries on.
    using ExceptionHandler = std::function<void(std::exception_ptr)>;

    QtScheduler();
    QtScheduler(const QtScheduler&) = delete;
    QtScheduler& operator=(const QtScheduler&) = delete;
    ~QtScheduler() override;

    void post(Callback callback) override;
    TimerId postDelayed(Duration delay, Callback callback) override;
    void cancel(TimerId id) override;
    TimePoint now() const override;

    // Call before the scheduler runs anything.
    void setExceptionHandler(ExceptionHandler handler);

private:
    void wake();
    void dispatch();
    void rearm();

    TimerQueue queue_;
    std::unique_ptr<QObject> context_;
    std::unique_ptr<QTimer> timer_;
    ExceptionHandler onException_;
    std::atomic<bool> wakePending_{false};
    std::atomic<bool> shuttingDown_{false};
};

}  // namespace quorvel
