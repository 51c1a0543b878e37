#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"
#include "core/logging/app_logger.h"
#include "core/telemetry/preferences_telemetry_consent_store.h"
#include "core/telemetry/telemetry_backend.h"
#include "core/telemetry/telemetry_consent_state.h"
#include "core/telemetry/telemetry_consent_store.h"
#include "core/telemetry/telemetry_sent_item.h"

namespace quorvel {

// The optional parts of a crash report.
struct CrashReportOptions {
    bool fatal = false;
    // Further lines; each is scrubbed before it leaves the device.
    std::vector<std::string> information;
    std::optional<std::string> reason;
};

// What the UI toolkit's error hook hands over.
struct ToolkitErrorDetails {
    std::exception_ptr exception;
    std::string stackTrace;
    // What the toolkit was doing, when it says.
    std::optional<std::string> context;
};

// The one switch for everything the application reports about itself. It combines the user's
// stored choice, the organisation policy and the attached backend into the effective level,
// lets a crash report or usage event out only when that level and the backend allow it,
// remembers the last kMaxSentItems reports for the privacy settings, and publishes every change
// of consent on changes().
//
// Nothing is allowed before both the stored choice (restore) and the policy (applyPolicy) are
// known. Backend updates run one after another on an internal chain. Use on the scheduler's
// thread. There is one gate per process (installShared / shared); tests build their own.
class TelemetryGate {
public:
    static constexpr std::size_t kMaxSentItems = 25;

    // `clock` (the time of remembered items) and `logger` are borrowed and must outlive the gate.
    TelemetryGate(Scheduler& scheduler, std::unique_ptr<TelemetryConsentStore> store, const WallClock& clock,
                  AppLogger& logger);
    TelemetryGate(const TelemetryGate&) = delete;
    TelemetryGate& operator=(const TelemetryGate&) = delete;
    ~TelemetryGate();

    // Creates the process's gate on the UI scheduler with the consent store over `preferences`,
    // the system clock and the shared logger. Throws std::logic_error when called twice.
    static TelemetryGate& installShared(Scheduler& scheduler,
                                        PreferencesTelemetryConsentStore::PreferencesSource preferences);
    // The process's gate; throws std::logic_error before installShared.
    static TelemetryGate& shared();

    // Reads the stored choice into the state. A failed read logs a warning and counts as no
    // stored choice. A choice the user made this run is not replaced by what was stored. Never fails.
    Future<void> restore();
    // Replaces the policy and marks it resolved.
    void applyPolicy(TelemetryPolicyState policy);
    // Takes the backend (replacing an earlier one) and brings its crash collection up to date.
    void attachBackend(std::unique_ptr<TelemetryBackend> backend);
    // The user's choice from the privacy settings. Fails with TelemetryStateError
    // (kTelemetryManagedMessage) while the policy manages telemetry, changing nothing;
    // otherwise the choice is in force at once and then stored, and a failure to store it
    // (kTelemetryChoiceNotSavedMessage) reaches the caller with the choice still in force.
    Future<void> setUserLevel(TelemetryLevel level);

    const TelemetryConsentState& state() const;
    TelemetryLevel effectiveLevel() const;
    // Each new consent state, delivered on the scheduler.
    Stream<TelemetryConsentState> changes() const;

    // The remembered reports, newest first.
    std::vector<TelemetrySentItem> sent() const;
    // Fires once for every remembered report.
    Stream<std::monostate> sentChanges() const;

    bool crashReportsAllowed() const;
    bool usageEventsAllowed() const;

    // Sends one scrubbed crash report when allowed and remembers it. Completes when the backend
    // is done; never fails, never retries.
    Future<void> recordError(std::exception_ptr error, std::string stackTrace, CrashReportOptions options = {});
    // A fatal report of an error the UI toolkit caught, with its context as the reason.
    Future<void> recordToolkitError(ToolkitErrorDetails details);
    // Sends one usage event when allowed and remembers it; otherwise drops it without a trace.
    // Never fails.
    Future<void> logEvent(std::string name, std::optional<TelemetryParameters> parameters = std::nullopt);
    // Remembers a desktop report that the telemetry endpoint accepted; its detail is the
    // payload as JSON indented by two blanks.
    void rememberDesktopPing(std::string eventName, const nlohmann::ordered_json& payload);

private:
    struct Core;
    std::shared_ptr<Core> core_;
};

}  // namespace quorvel
