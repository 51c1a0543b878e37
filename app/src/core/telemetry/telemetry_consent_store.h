#pragma once

#include <optional>

#include "core/async/future.h"
#include "core/policy/telemetry_level.h"

namespace quorvel {

// Where the user's telemetry choice is kept between runs.
class TelemetryConsentStore {
public:
    virtual ~TelemetryConsentStore() = default;

    // The stored level; none when nothing usable is stored.
    virtual Future<std::optional<TelemetryLevel>> readLevel() = 0;
    virtual Future<void> writeLevel(TelemetryLevel level) = 0;
};

}  // namespace quorvel
