#pragma once

#include "core/async/detail/shared_callable.h"
#include "core/async/detail/stream_core.h"
#include "core/async/scheduler.h"
#include "core/async/subscription.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace quorvel {

template <class T>
class StreamController;

// A broadcast stream of T events, read through listen(). Events reach listeners as posted
// scheduler callbacks, in the order they were added; a listener sees only events added after
// it started listening. Errors do not end the stream; done comes once, after the last event.
// Listening to a closed stream only delivers done. Events are copied per delivery, so T must
// be copyable. A default-constructed Stream is not valid(); using it throws std::logic_error.
template <class T>
class Stream {
public:
    using DataHandler = typename detail::StreamCore<T>::DataHandler;
    using ErrorHandler = typename detail::StreamCore<T>::ErrorHandler;
    using DoneHandler = typename detail::StreamCore<T>::DoneHandler;

    Stream() = default;

    bool valid() const noexcept { return core_ != nullptr; }

    // The subscription keeps the stream alive; dropping it cancels the listener. Cancelling on
    // the scheduler thread (even from inside a handler) stops all further calls at once.
    Subscription listen(DataHandler onData, ErrorHandler onError = {}, DoneHandler onDone = {}) const {
        return core().listen(std::move(onData), std::move(onError), std::move(onDone));
    }

    bool isClosed() const { return core().isClosed(); }

    // A stream of fn(event); an exception from fn becomes an error event. It listens to this
    // stream for as long as the derived stream (or a subscription to it) is alive.
    template <class F>
    auto map(F&& fn) const {
        using U = std::decay_t<std::invoke_result_t<std::decay_t<F>&, const T&>>;
        auto call = detail::sharedCallable(std::forward<F>(fn));
        return derive<U>([call](detail::StreamCore<U>& out, const T& value) { out.add(call(value)); });
    }

    // The events for which pred(event) is true; an exception from pred becomes an error event.
    template <class P>
    Stream<T> where(P&& pred) const {
        auto test = detail::sharedCallable(std::forward<P>(pred));
        return derive<T>([test](detail::StreamCore<T>& out, const T& value) {
            if (test(value)) {
                out.add(value);
            }
        });
    }

private:
    friend class StreamController<T>;
    template <class>
    friend class Stream;

    explicit Stream(std::shared_ptr<detail::StreamCore<T>> core) : core_(std::move(core)) {}

    detail::StreamCore<T>& core() const {
        if (!core_) {
            throw std::logic_error("use of an invalid (default-constructed) Stream");
        }
        return *core_;
    }

    template <class U, class Forward>
    Stream<U> derive(Forward forward) const {
        auto derived = std::make_shared<detail::StreamCore<U>>(core().scheduler());
        std::weak_ptr<detail::StreamCore<U>> weak = derived;
        derived->keepUpstream(core().listen(
            [weak, forward](const T& value) {
                if (auto out = weak.lock()) {
                    try {
                        forward(*out, value);
                    } catch (...) {
                        out->addError(std::current_exception());
                    }
                }
            },
            [weak](std::exception_ptr error) {
                if (auto out = weak.lock()) {
                    out->addError(std::move(error));
                }
            },
            [weak] {
                if (auto out = weak.lock()) {
                    out->close();
                }
            }));
        return Stream<U>(std::move(derived));
    }

    std::shared_ptr<detail::StreamCore<T>> core_;
};

// The writing side of a Stream. add/addError/close may be called from any thread; delivery
// happens on the scheduler. Destroying an open controller closes its stream. Move-only.
template <class T>
class StreamController {
public:
    explicit StreamController(Scheduler& scheduler) : core_(std::make_shared<detail::StreamCore<T>>(scheduler)) {}
    StreamController(const StreamController&) = delete;
    StreamController& operator=(const StreamController&) = delete;
    StreamController(StreamController&&) noexcept = default;
    StreamController& operator=(StreamController&& other) noexcept {
        if (this != &other) {
            closeIfOpen();
            core_ = std::move(other.core_);
        }
        return *this;
    }
    ~StreamController() { closeIfOpen(); }

    Stream<T> stream() const { return Stream<T>(requireCore()); }

    // Both throw std::logic_error once the stream is closed.
    void add(T value) { requireCore()->add(std::move(value)); }
    void addError(std::exception_ptr error) { requireCore()->addError(std::move(error)); }

    // Sends done after the events already added; false when already closed.
    bool close() { return requireCore()->close(); }

    bool isClosed() const { return requireCore()->isClosed(); }
    bool hasListeners() const { return requireCore()->hasListeners(); }

private:
    const std::shared_ptr<detail::StreamCore<T>>& requireCore() const {
        if (!core_) {
            throw std::logic_error("use of a moved-from StreamController");
        }
        return core_;
    }

    void closeIfOpen() noexcept {
        if (core_) {
            core_->close();
        }
    }

    std::shared_ptr<detail::StreamCore<T>> core_;
};

}  // namespace quorvel
