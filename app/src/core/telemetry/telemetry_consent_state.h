#pragma once

#include <optional>

#include "core/policy/telemetry_level.h"

namespace quorvel {

// What the telemetry gate knows about consent: the user's stored choice, the organisation
// policy, and whether each has been read yet. Immutable value; compared field by field.
struct TelemetryConsentState {
    // The stored choice has been read (or the read failed), or the user has chosen this run.
    bool choiceRestored = false;
    // An organisation policy has been applied at least once.
    bool policyResolved = false;
    // The user's own choice; none until the user has chosen.
    std::optional<TelemetryLevel> userLevel;
    TelemetryPolicyState policy;

    // Off until both the choice and the policy are known; then the policy's level, off for an
    // unusable policy, else the user's level, else off.
    TelemetryLevel effective() const;
    // The organisation decides: the policy fixes a level or its value is unusable.
    bool managedByPolicy() const;
    // Everything is known, the user has not chosen and the organisation leaves it to them.
    bool needsChoice() const;

    friend bool operator==(const TelemetryConsentState&, const TelemetryConsentState&) = default;
};

}  // namespace quorvel
