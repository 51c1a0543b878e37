#include "core/telemetry/cloud_telemetry_backend.h"

namespace quorvel {

Future<void> CloudTelemetryBackend::setCrashCollectionEnabled(bool) { return makeReadyFuture(scheduler_); }

Future<void> CloudTelemetryBackend::logEvent(const std::string&, const std::optional<TelemetryParameters>&) {
    return makeReadyFuture(scheduler_);
}

Future<void> CloudTelemetryBackend::recordError(const ScrubbedError&, const std::string&, bool,
                                                const std::vector<std::string>&, const std::optional<std::string>&) {
    // A crash reporter would be called here when supportsCrashReports() is true; there is none.
    return makeReadyFuture(scheduler_);
}

}  // namespace quorvel
