#pragma once

#include "core/async/scheduler.h"
#include "core/telemetry/telemetry_backend.h"

namespace quorvel {

// The telemetry backend over the cloud backend's crash reporting. The desktop build has no crash
// reporter and no usage analytics, so it supports neither: the gate never passes it a report,
// and the calls it does get complete at once without effect. The only telemetry that leaves
// this device is the desktop daily report.
class CloudTelemetryBackend final : public TelemetryBackend {
public:
    explicit CloudTelemetryBackend(Scheduler& scheduler) : scheduler_(scheduler) {}

    bool supportsCrashReports() const override { return false; }
    bool supportsUsageEvents() const override { return false; }

    Future<void> setCrashCollectionEnabled(bool enabled) override;
    Future<void> logEvent(const std::string& name, const std::optional<TelemetryParameters>& parameters) override;
    Future<void> recordError(const ScrubbedError& error, const std::string& stackTrace, bool fatal,
                             const std::vector<std::string>& information,
                             const std::optional<std::string>& reason) override;

private:
    Scheduler& scheduler_;
};

}  // namespace quorvel
