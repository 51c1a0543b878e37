#pragma once

#include "core/async/scheduler.h"
#include "core/async/subscription.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quorvel::detail {

// The shared heart of a broadcast stream: its listeners and whether it is closed.
// Each event is posted once, for the listeners attached when it was added; a listener
// cancelled before its turn is skipped, which makes cancelling during delivery safe.
template <class T>
class StreamCore : public std::enable_shared_from_this<StreamCore<T>> {
public:
    using DataHandler = std::function<void(const T&)>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;
    using DoneHandler = std::function<void()>;

    explicit StreamCore(Scheduler& scheduler) : scheduler_(scheduler) {}
    StreamCore(const StreamCore&) = delete;
    StreamCore& operator=(const StreamCore&) = delete;
    ~StreamCore() = default;

    Scheduler& scheduler() const noexcept { return scheduler_; }

    Subscription listen(DataHandler onData, ErrorHandler onError, DoneHandler onDone) {
        auto listener = std::make_shared<Listener>();
        listener->onData = std::move(onData);
        listener->onError = std::move(onError);
        listener->onDone = std::move(onDone);
        {
            const std::lock_guard lock(mutex_);
            if (!closed_) {
                listeners_.push_back(listener);
                return Subscription([core = this->shared_from_this(), listener] { core->detach(listener); });
            }
        }
        // Listening to a closed stream only tells the listener it is done.
        scheduler_.post([listener] { finish(*listener); });
        return Subscription([listener] { listener->active = false; });
    }

    void add(T value) {
        deliver([value = std::move(value)](Listener& listener) {
            if (listener.onData) {
                listener.onData(value);
            }
        });
    }

    void addError(std::exception_ptr error) {
        deliver([error = std::move(error)](Listener& listener) {
            if (listener.onError) {
                listener.onError(error);
            }
        });
    }

    // False when already closed.
    bool close() {
        std::vector<std::shared_ptr<Listener>> listeners;
        {
            const std::lock_guard lock(mutex_);
            if (closed_) {
                return false;
            }
            closed_ = true;
            listeners.swap(listeners_);
        }
        if (!listeners.empty()) {
            scheduler_.post([listeners = std::move(listeners)] {
                for (const auto& listener : listeners) {
                    finish(*listener);
                }
            });
        }
        // A derived stream no longer needs its source once it is done.
        upstream_.cancel();
        return true;
    }

    bool isClosed() const {
        const std::lock_guard lock(mutex_);
        return closed_;
    }

    bool hasListeners() const {
        const std::lock_guard lock(mutex_);
        return !listeners_.empty();
    }

    // A derived stream (map, where) keeps its subscription to the source here.
    void keepUpstream(Subscription upstream) { upstream_ = std::move(upstream); }

private:
    struct Listener {
        DataHandler onData;
        ErrorHandler onError;
        DoneHandler onDone;
        std::atomic<bool> active{true};
    };

    static void finish(Listener& listener) {
        if (listener.active.exchange(false) && listener.onDone) {
            listener.onDone();
        }
    }

    template <class Event>
    void deliver(Event event) {
        std::vector<std::shared_ptr<Listener>> listeners;
        {
            const std::lock_guard lock(mutex_);
            if (closed_) {
                throw std::logic_error("event added to a closed stream");
            }
            listeners = listeners_;
        }
        if (listeners.empty()) {
            return;  // broadcast: nobody listening, nobody to tell
        }
        scheduler_.post([listeners = std::move(listeners), event = std::move(event)] {
            for (const auto& listener : listeners) {
                if (listener->active) {
                    event(*listener);
                }
            }
        });
    }

    void detach(const std::shared_ptr<Listener>& listener) {
        listener->active = false;
        const std::lock_guard lock(mutex_);
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
    }

    Scheduler& scheduler_;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Listener>> listeners_;
    bool closed_ = false;
    Subscription upstream_;
};

}  // namespace quorvel::detail
