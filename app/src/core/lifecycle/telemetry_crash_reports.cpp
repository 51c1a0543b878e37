#include "core/lifecycle/telemetry_crash_reports.h"

#include <utility>

#include "core/telemetry/telemetry_gate.h"

namespace quorvel {

bool TelemetryGateCrashReports::crashReportsAllowed() const {
    try {
        return gate_.crashReportsAllowed();
    } catch (...) {
        return false;
    }
}

void TelemetryGateCrashReports::recordError(std::exception_ptr error, std::optional<std::string> stackTrace,
                                            bool fatal) {
    try {
        CrashReportOptions options;
        options.fatal = fatal;
        // The gate completes on its own; nobody waits for a crash report.
        static_cast<void>(gate_.recordError(std::move(error), stackTrace.value_or(std::string()), std::move(options)));
    } catch (...) {
        // Reporting an error must never raise another one.
    }
}

void TelemetryGateCrashReports::recordToolkitError(const ToolkitErrorReport& report) {
    try {
        static_cast<void>(gate_.recordToolkitError(
            ToolkitErrorDetails{report.exception, report.stackTrace.value_or(std::string()), report.context}));
    } catch (...) {
        // As above.
    }
}

}  // namespace quorvel
