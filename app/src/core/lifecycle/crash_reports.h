#pragma once

#include <exception>
#include <optional>
#include <string>

namespace quorvel {

// An error that the UI toolkit's event dispatch caught.
struct ToolkitErrorReport {
    std::exception_ptr exception;
    std::optional<std::string> stackTrace;
    // What the toolkit was doing, when it says ("delivering MouseButtonPress to QPushButton").
    std::optional<std::string> context;
};

// Where the error handlers hand the reports the user allowed: the consent-gated telemetry gate in
// production (TelemetryGateCrashReports), a recording fake in tests. Calls must not throw.
class CrashReports {
public:
    virtual ~CrashReports() = default;

    // Read at the moment of each error.
    virtual bool crashReportsAllowed() const = 0;
    virtual void recordError(std::exception_ptr error, std::optional<std::string> stackTrace, bool fatal) = 0;
    // A fatal report whose reason is the report's context.
    virtual void recordToolkitError(const ToolkitErrorReport& report) = 0;
};

}  // namespace quorvel
