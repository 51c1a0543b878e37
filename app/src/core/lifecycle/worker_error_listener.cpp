#include "core/lifecycle/worker_error_listener.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

#include "core/async/scheduler.h"
#include "core/lifecycle/app_error_handlers.h"
#include "shared/errors/error_text.h"

namespace quorvel {

// Shared with the callbacks in flight, so that the listener can go while a worker still posts.
struct WorkerErrorListener::Port {
    Port(Scheduler& s, AppErrorHandlers& h) : scheduler(s), handlers(h) {}
    Scheduler& scheduler;
    AppErrorHandlers& handlers;
    std::atomic<bool> open{true};
};

WorkerErrorListener::WorkerErrorListener(Scheduler& scheduler, AppErrorHandlers& handlers)
    : port_(std::make_shared<Port>(scheduler, handlers)) {}

WorkerErrorListener::~WorkerErrorListener() {
    port_->open = false;
}

void WorkerErrorListener::send(WorkerErrorMessage message) {
    sendTo(port_, std::move(message));
}

void WorkerErrorListener::sendTo(const std::shared_ptr<Port>& port, WorkerErrorMessage message) {
    if (!message.error || !port->open) {
        return;
    }
    port->scheduler.post([port, message = std::move(message)] {
        if (port->open) {
            port->handlers.handleWorkerError(message.error, message.stackTrace);
        }
    });
}

std::function<void()> WorkerErrorListener::guard(std::function<void()> work) {
    return [port = port_, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            sendTo(port, WorkerErrorMessage{std::current_exception(), std::nullopt});
        }
    };
}

namespace {

std::mutex listenerMutex;
// The process's listener; lives until the process ends, like the UI thread it posts to.
std::unique_ptr<WorkerErrorListener> processListener;

}  // namespace

WorkerErrorListener& installWorkerErrorListener(Scheduler& scheduler, AppErrorHandlers& handlers) {
    const std::lock_guard lock(listenerMutex);
    if (!processListener) {
        processListener = std::make_unique<WorkerErrorListener>(scheduler, handlers);
    }
    return *processListener;
}

WorkerErrorListener* workerErrorListener() {
    const std::lock_guard lock(listenerMutex);
    return processListener.get();
}

void runGuardedWorker(const std::function<void()>& work) noexcept {
    try {
        work();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        try {
            if (WorkerErrorListener* listener = workerErrorListener()) {
                listener->send(WorkerErrorMessage{error, std::nullopt});
                return;
            }
            std::fprintf(stderr, "Uncaught worker error: %s\n", errorTextOf(error).c_str());
        } catch (...) {
            // Nothing left to report through.
        }
    }
}

}  // namespace quorvel
