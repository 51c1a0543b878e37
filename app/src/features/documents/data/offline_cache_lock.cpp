#include "features/documents/data/offline_cache_lock.h"

namespace quorvel::documents {

// One holder's completion signal. Whoever waits on it registers a wake-up; completing runs them.
class OfflineCacheLock::Release::Signal {
public:
    bool isComplete() const noexcept { return complete_; }

    void complete() noexcept {
        if (complete_) {
            return;
        }
        complete_ = true;
        std::vector<std::function<void()>> waiters = std::move(waiters_);
        waiters_.clear();
        for (auto& waiter : waiters) {
            waiter();
        }
    }

    Future<void> whenComplete(Scheduler& scheduler) {
        auto promise = std::make_shared<Promise<void>>(scheduler);
        Future<void> future = promise->future();
        if (complete_) {
            promise->setValue();
        } else {
            waiters_.push_back([promise] { promise->trySetValue(); });
        }
        return future;
    }

private:
    bool complete_ = false;
    std::vector<std::function<void()>> waiters_;
};

OfflineCacheLock::Release& OfflineCacheLock::Release::operator=(Release&& other) noexcept {
    if (this != &other) {
        complete();
        signal_ = std::exchange(other.signal_, nullptr);
    }
    return *this;
}

void OfflineCacheLock::Release::complete() noexcept {
    if (auto signal = std::exchange(signal_, nullptr)) {
        signal->complete();
    }
}

OfflineCacheLock::OfflineCacheLock() : tail_(std::make_shared<Release::Signal>()) {
    tail_->complete();
}

OfflineCacheLock::Turn OfflineCacheLock::take(Scheduler& scheduler) {
    std::shared_ptr<Release::Signal> previous = std::move(tail_);
    tail_ = std::make_shared<Release::Signal>();
    return Turn{previous->whenComplete(scheduler), Release(tail_)};
}

bool OfflineCacheLock::isHeld() const {
    return !tail_->isComplete();
}

}  // namespace quorvel::documents
