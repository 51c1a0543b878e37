#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel::documents {

// The writer lock of the offline cache, kept as a tail of completion signals: each holder takes
// the tail, installs its own signal as the new tail, waits for the previous one, runs, and
// completes its signal when done (also when it failed). Holders therefore run one at a time, in
// the order in which they asked. Not re-entrant: a holder that asks again waits for itself.
//
// No scheduler of its own: every waiter is woken through the scheduler it asked with. Use on the
// thread of those schedulers.
class OfflineCacheLock {
public:
    // Completes the holder's signal when destroyed, letting the next holder run. Move-only.
    class Release {
    public:
        Release(Release&& other) noexcept : signal_(std::exchange(other.signal_, nullptr)) {}
        Release& operator=(Release&& other) noexcept;
        Release(const Release&) = delete;
        Release& operator=(const Release&) = delete;
        ~Release() { complete(); }

        // Hands the lock on now; later calls do nothing.
        void complete() noexcept;

    private:
        friend class OfflineCacheLock;
        class Signal;
        explicit Release(std::shared_ptr<Signal> signal) : signal_(std::move(signal)) {}

        std::shared_ptr<Signal> signal_;
    };

    struct Turn {
        // Completes (never fails) once every earlier holder has released.
        Future<void> ready;
        Release release;
    };

    OfflineCacheLock();
    OfflineCacheLock(const OfflineCacheLock&) = delete;
    OfflineCacheLock& operator=(const OfflineCacheLock&) = delete;

    // Joins the queue at its tail.
    Turn take(Scheduler& scheduler);

    // True while some holder has not released yet.
    bool isHeld() const;

private:
    std::shared_ptr<Release::Signal> tail_;
};

}  // namespace quorvel::documents
