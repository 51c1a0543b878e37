#pragma once

#include "core/lifecycle/crash_reports.h"

namespace quorvel {

class TelemetryGate;

// The error handlers' reports through the telemetry gate, which scrubs them, remembers them and
// lets them out only with the user's consent and an accepting backend.
class TelemetryGateCrashReports final : public CrashReports {
public:
    // The gate is borrowed and must outlive this object.
    explicit TelemetryGateCrashReports(TelemetryGate& gate) : gate_(gate) {}

    bool crashReportsAllowed() const override;
    void recordError(std::exception_ptr error, std::optional<std::string> stackTrace, bool fatal) override;
    void recordToolkitError(const ToolkitErrorReport& report) override;

private:
    TelemetryGate& gate_;
};

}  // namespace quorvel
