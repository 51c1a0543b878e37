#include "core/async_qt/qt_scheduler.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include <chrono>
#include <stdexcept>
#include <utility>

namespace quorvel {
namespace {

void logUncaught(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        qCritical("QtScheduler: uncaught exception in a callback: %s", e.what());
    } catch (...) {
        qCritical("QtScheduler: uncaught non-standard exception in a callback");
    }
}

}  // namespace

QtScheduler::QtScheduler()
    : context_(std::make_unique<QObject>()), timer_(std::make_unique<QTimer>()), onException_(logUncaught) {
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, context_.get(), [this] { dispatch(); });
}

QtScheduler::~QtScheduler() {
    shuttingDown_ = true;
    timer_.reset();
    context_.reset();  // discards queued wake-ups aimed at it
    while (queue_.size() > 0) {
        queue_.takeAll().clear();
    }
}

void QtScheduler::post(Callback callback) {
    postDelayed(Duration::zero(), std::move(callback));
}

Scheduler::TimerId QtScheduler::postDelayed(Duration delay, Callback callback) {
    if (!callback) {
        throw std::invalid_argument("QtScheduler: empty callback");
    }
    const Duration clamped = delay < Duration::zero() ? Duration::zero() : delay;
    const TimerId id = queue_.push(now() + clamped, std::move(callback));
    wake();
    return id;
}

void QtScheduler::cancel(TimerId id) {
    // The armed QTimer may now fire for nothing; dispatch() then just re-arms.
    queue_.cancel(id);
}

Scheduler::TimePoint QtScheduler::now() const {
    return Clock::now();
}

void QtScheduler::setExceptionHandler(ExceptionHandler handler) {
    onException_ = handler ? std::move(handler) : ExceptionHandler(logUncaught);
}

void QtScheduler::wake() {
    if (shuttingDown_ || wakePending_.exchange(true)) {
        return;
    }
    QMetaObject::invokeMethod(
        context_.get(),
        [this] {
            wakePending_ = false;
            dispatch();
        },
        Qt::QueuedConnection);
}

void QtScheduler::dispatch() {
    // Entries posted from now on are due later than `limit` and wait for the next turn.
    const TimePoint limit = now();
    while (auto entry = queue_.popDue(limit)) {
        try {
            entry->callback();
        } catch (...) {
            onException_(std::current_exception());
        }
    }
    rearm();
}

void QtScheduler::rearm() {
    const auto next = queue_.nextDue();
    if (!next) {
        timer_->stop();
        return;
    }
    const Duration wait = *next - now();
    if (wait <= Duration::zero()) {
        timer_->stop();
        wake();
        return;
    }
    timer_->start(std::chrono::ceil<std::chrono::milliseconds>(wait));
}

}  // namespace quorvel
