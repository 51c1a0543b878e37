#include "shared/shell/first_document_finished.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "core/async/task.h"

namespace quorvel::shell {

std::string firstDocumentFinishedKey(std::string_view userId) {
    return std::string(kFirstDocumentFinishedKeyPrefix) + std::string(userId);
}

DocumentFinishedSignal& DocumentFinishedSignal::shared() {
    static DocumentFinishedSignal signal;
    return signal;
}

void DocumentFinishedSignal::reportDocumentFinished() {
    ++count_;
    // A listener may unsubscribe (or subscribe) while we notify.
    const auto snapshot = listeners_;
    for (const auto& listener : snapshot) {
        listener.callback();
    }
}

Subscription DocumentFinishedSignal::addListener(std::function<void()> listener) {
    const std::uint64_t id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return Subscription([this, id] {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    });
}

ActivationTelemetry::ActivationTelemetry(Scheduler& scheduler, PreferencesStore& preferences, LogEvent logEvent)
    : scheduler_(scheduler), preferences_(preferences), logEvent_(std::move(logEvent)) {}

namespace {

Task<bool> recordOnce(PreferencesStore& preferences, ActivationTelemetry::LogEvent logEvent, SessionUser user) {
    const std::string key = firstDocumentFinishedKey(user.userId);
    const std::optional<bool> recorded = co_await preferences.getBool(key);
    if (recorded.value_or(false)) {
        co_return false;
    }
    co_await preferences.setBool(key, true);
    const ActivationTelemetry::Parameters parameters{{"guest", user.guest ? "yes" : "no"}};
    co_await logEvent(std::string(kFirstDocumentFinishedEvent), parameters);
    co_return true;
}

}  // namespace

Future<bool> ActivationTelemetry::recordFirstDocumentFinished(SessionUser user) {
    if (user.userId.empty()) {
        Promise<bool> promise(scheduler_);
        promise.setValue(false);
        return promise.future();
    }
    return recordOnce(preferences_, logEvent_, std::move(user))
        .start(scheduler_)
        .recover([](std::exception_ptr) { return false; });
}

FirstDocumentFinishedHost::FirstDocumentFinishedHost(DocumentFinishedSignal& signal, CurrentUser currentUser,
                                                     ActivationTelemetry& telemetry)
    : subscription_(signal.addListener([currentUser = std::move(currentUser), &telemetry] {
          if (auto user = currentUser()) {
              // Fire and forget: the result only matters to tests.
              (void)telemetry.recordFirstDocumentFinished(std::move(*user));
          }
      })) {}

}  // namespace quorvel::shell
