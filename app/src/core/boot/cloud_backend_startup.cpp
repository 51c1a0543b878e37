#include "core/boot/cloud_backend_startup.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/async/one_shot_signal.h"
#include "core/async/task.h"
#include "core/lifecycle/firebase_availability.h"

namespace quorvel::boot {

namespace detail {

struct CloudBackendStartupState {
    CloudBackendStartupState(Scheduler& s, std::shared_ptr<cloud::CloudBackend> b, CloudBackendStartup::Hooks h)
        : scheduler(s), backend(std::move(b)), hooks(std::move(h)), ready(s), settled(s) {}

    void setAvailable(bool value) const {
        if (hooks.setAvailable) {
            hooks.setAvailable(value);
        } else {
            setFirebaseAvailable(value);
        }
    }
    bool available() const { return hooks.available ? hooks.available() : firebaseAvailable(); }

    Scheduler& scheduler;
    std::shared_ptr<cloud::CloudBackend> backend;
    CloudBackendStartup::Hooks hooks;
    OneShotSignal<void> ready;
    OneShotSignal<bool> settled;
    std::optional<Future<void>> running;
};

}  // namespace detail

namespace {

using State = detail::CloudBackendStartupState;

// A call that throws, or gives no future, fails its future instead.
template <class T, class Call>
Future<T> guarded(Scheduler& scheduler, Call call) {
    try {
        Future<T> future = call();
        if (!future.valid()) {
            throw std::logic_error("the cloud backend gave no future");
        }
        return future;
    } catch (...) {
        return makeFailedFuture<T>(scheduler, std::current_exception());
    }
}

Task<void> configureInitialized(std::shared_ptr<State> state);
Task<void> runStartup(std::shared_ptr<State> state);

}  // namespace

CloudBackendStartup::CloudBackendStartup(Scheduler& scheduler, std::shared_ptr<cloud::CloudBackend> backend,
                                         Hooks hooks)
    : state_(std::make_shared<State>(scheduler, std::move(backend), std::move(hooks))) {
    if (!state_->backend) {
        throw std::invalid_argument("CloudBackendStartup needs a backend");
    }
}

CloudBackendStartup::~CloudBackendStartup() = default;

Future<void> CloudBackendStartup::initialize() {
    if (!state_->running) {
        state_->running = runStartup(state_).start(state_->scheduler);
    }
    return *state_->running;
}

Future<void> CloudBackendStartup::ready() const {
    return state_->ready.future();
}

bool CloudBackendStartup::isReady() const {
    return state_->ready.hasFired();
}

Future<bool> CloudBackendStartup::settled() const {
    return state_->settled.future();
}

void CloudBackendStartup::completeSettled(bool available) {
    state_->settled.fire(available);
}

bool CloudBackendStartup::available() const {
    return state_->available();
}

namespace {

// Marks the backend available, gives the database its settings (a failure there keeps the
// database's defaults), then attaches what needs the backend.
Task<void> configureInitialized(std::shared_ptr<State> state) {
    state->setAvailable(true);
    try {
        bool ownsCache = true;
        if (state->hooks.canOwnCache) {
            Future<bool> owns = guarded<bool>(state->scheduler, state->hooks.canOwnCache)
                                    .recover([](std::exception_ptr) { return true; });
            ownsCache = co_await owns;
        }
        Future<void> configured =
            guarded<void>(state->scheduler, [&] { return state->backend->configure(ownsCache); });
        co_await configured;
    } catch (...) {
        // The database keeps its default settings; the start-up goes on.
    }
    if (state->hooks.attachCrashReports) {
        state->hooks.attachCrashReports();
    }
    if (state->hooks.startAiModeAccountSync) {
        state->hooks.startAiModeAccountSync();
    }
}

Task<void> runStartup(std::shared_ptr<State> state) {
    bool failed = false;
    try {
        Future<void> initialization = guarded<void>(state->scheduler, [&] { return state->backend->initialize(); });
        Future<bool> inTime = initialization.then([] { return true; }).timeout(kCloudBackendDeadline, false);
        bool onTime = false;
        try {
            onTime = co_await inTime;
        } catch (...) {
            failed = true;
        }
        if (!failed) {
            if (!onTime) {
                // Late: whoever waits for the backend goes on without it from now.
                state->ready.fire();
            }
            try {
                if (!onTime) {
                    co_await initialization;
                }
                co_await configureInitialized(state);
            } catch (...) {
                failed = true;
            }
        }
    } catch (...) {
        failed = true;
    }
    if (failed) {
        state->setAvailable(false);
    }
    state->ready.fire();
    state->settled.fire(state->available());
}

}  // namespace

}  // namespace quorvel::boot
