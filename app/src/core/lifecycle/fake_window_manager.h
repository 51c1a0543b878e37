#pragma once

// Test doubles of the window ports: they record what was asked and let a test press the close
// button or ask the toolkit's exit question.

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/lifecycle/window_manager.h"

namespace quorvel::testing {

class FakeWindowManager final : public WindowManager {
public:
    explicit FakeWindowManager(Scheduler& scheduler) : scheduler_(scheduler) {}

    void addListener(WindowManagerListener& listener) override { listeners_.push_back(&listener); }
    void removeListener(WindowManagerListener& listener) override { std::erase(listeners_, &listener); }

    Future<void> setPreventClose(bool prevent) override {
        if (failPreventClose) {
            return makeFailedFuture<void>(scheduler_, std::runtime_error("window manager unavailable"));
        }
        preventClose = prevent;
        return makeReadyFuture(scheduler_);
    }
    Future<void> destroy() override {
        ++destroyCount;
        return makeReadyFuture(scheduler_);
    }
    Future<void> close() override {
        pressCloseButton();
        return makeReadyFuture(scheduler_);
    }
    Future<void> minimize() override {
        ++minimizeCount;
        return makeReadyFuture(scheduler_);
    }

    // What the close button does: tells the listeners while closing is prevented, else closes.
    void pressCloseButton() {
        if (!preventClose) {
            ++plainCloseCount;
            return;
        }
        for (WindowManagerListener* listener : std::vector<WindowManagerListener*>(listeners_)) {
            listener->onWindowClose();
        }
    }

    std::size_t listenerCount() const { return listeners_.size(); }

    bool failPreventClose = false;
    bool preventClose = false;
    int destroyCount = 0;
    int minimizeCount = 0;
    int plainCloseCount = 0;

private:
    Scheduler& scheduler_;
    std::vector<WindowManagerListener*> listeners_;
};

class FakeExitRequestSource final : public ExitRequestSource {
public:
    void setExitRequestHandler(Handler handler) override { handler_ = std::move(handler); }

    bool hasHandler() const { return static_cast<bool>(handler_); }
    // Throws std::logic_error without a handler.
    Future<ExitResponse> requestExit() {
        if (!handler_) {
            throw std::logic_error("no exit request handler");
        }
        return handler_();
    }

private:
    Handler handler_;
};

}  // namespace quorvel::testing
