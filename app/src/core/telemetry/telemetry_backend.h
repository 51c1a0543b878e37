#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/async/future.h"
#include "core/logging/scrubbed_error.h"

namespace quorvel {

// The parameters of a usage event, in the order the caller gives them.
using TelemetryParameters = std::vector<std::pair<std::string, nlohmann::json>>;

// Where crash reports and usage events go once the gate lets them out. What a backend supports
// is fixed for the platform; the gate asks before every report.
class TelemetryBackend {
public:
    virtual ~TelemetryBackend() = default;

    virtual bool supportsCrashReports() const = 0;
    virtual bool supportsUsageEvents() const = 0;

    // Switches the backend's own crash collection.
    virtual Future<void> setCrashCollectionEnabled(bool enabled) = 0;
    virtual Future<void> logEvent(const std::string& name, const std::optional<TelemetryParameters>& parameters) = 0;
    // Only scrubbed texts reach a backend.
    virtual Future<void> recordError(const ScrubbedError& error, const std::string& stackTrace, bool fatal,
                                     const std::vector<std::string>& information,
                                     const std::optional<std::string>& reason) = 0;
};

}  // namespace quorvel
