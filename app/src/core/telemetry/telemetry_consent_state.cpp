#include "core/telemetry/telemetry_consent_state.h"

namespace quorvel {

TelemetryLevel TelemetryConsentState::effective() const {
    if (!choiceRestored || !policyResolved) {
        return TelemetryLevel::off;
    }
    if (policy.level) {
        return *policy.level;
    }
    if (policy.invalid) {
        return TelemetryLevel::off;
    }
    return userLevel.value_or(TelemetryLevel::off);
}

bool TelemetryConsentState::managedByPolicy() const { return policy.level.has_value() || policy.invalid; }

bool TelemetryConsentState::needsChoice() const {
    return choiceRestored && policyResolved && !userLevel && !managedByPolicy();
}

}  // namespace quorvel
