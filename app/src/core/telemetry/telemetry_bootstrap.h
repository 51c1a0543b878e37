#pragma once

#include <chrono>
#include <functional>

#include "core/async/future.h"
#include "core/logging/app_logger.h"
#include "core/policy/telemetry_level.h"
#include "core/telemetry/telemetry_gate.h"

namespace quorvel {

// How long start-up waits for the stored choice and the policy; both still apply when late.
inline constexpr std::chrono::seconds kTelemetryBootWait{1};

// Reads the telemetry part of the organisation policy (the enterprise policy service's load).
using LoadTelemetryPolicy = std::function<Future<TelemetryPolicyState>()>;

// The boot step: starts restoring the stored choice and loading the policy, and completes with
// the gate when both are in or after kTelemetryBootWait, whichever comes first (logging a
// warning when late). A policy that cannot be read is applied as unusable, which keeps
// telemetry off. Never fails. The gate must outlive the load (it is the process's gate).
Future<TelemetryGate*> bootstrapTelemetryGate(TelemetryGate& gate, const LoadTelemetryPolicy& loadPolicy,
                                              AppLogger& logger = AppLogger::shared());

}  // namespace quorvel
