#pragma once

// The activation event "first_document_finished": recorded once per user on this installation,
// the first time a tool's output is saved to a place the user chose.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/subscription.h"
#include "core/preferences/preferences_store.h"

namespace quorvel::shell {

inline constexpr std::string_view kFirstDocumentFinishedEvent = "first_document_finished";
inline constexpr std::string_view kFirstDocumentFinishedKeyPrefix = "first_document_finished_";

struct SessionUser {
    bool guest = false;
    std::string userId;
};

// "first_document_finished_" followed by the user id.
std::string firstDocumentFinishedKey(std::string_view userId);

// Counts saved outputs; listeners hear of each change, synchronously. One per process.
class DocumentFinishedSignal {
public:
    static DocumentFinishedSignal& shared();

    std::uint64_t count() const { return count_; }
    void reportDocumentFinished();
    Subscription addListener(std::function<void()> listener);

private:
    struct Listener {
        std::uint64_t id;
        std::function<void()> callback;
    };
    std::uint64_t count_ = 0;
    std::uint64_t nextId_ = 1;
    std::vector<Listener> listeners_;
};

class ActivationTelemetry {
public:
    using Parameters = std::map<std::string, std::string>;
    // The consent-checked event sink; completes once the event was handed on (or dropped).
    using LogEvent = std::function<Future<void>(const std::string& name, const Parameters& parameters)>;

    ActivationTelemetry(Scheduler& scheduler, PreferencesStore& preferences, LogEvent logEvent);

    // True when the event was recorded now. The flag is written before the event is sent, so a
    // user gets at most one event even when sending fails. Never fails: errors give false.
    Future<bool> recordFirstDocumentFinished(SessionUser user);

private:
    Scheduler& scheduler_;
    PreferencesStore& preferences_;
    LogEvent logEvent_;
};

// Listens to the signal for as long as it lives and records the event for the current user.
class FirstDocumentFinishedHost {
public:
    using CurrentUser = std::function<std::optional<SessionUser>()>;

    FirstDocumentFinishedHost(DocumentFinishedSignal& signal, CurrentUser currentUser, ActivationTelemetry& telemetry);

private:
    Subscription subscription_;
};

}  // namespace quorvel::shell
