#pragma once

// How screens reach the telemetry gate: the gate itself, its consent state and the list of what
// it sent, each following the gate's own change streams.

#include <memory>
#include <vector>

#include "core/async/future.h"
#include "core/async/subscription.h"
#include "core/providers/notifier.h"
#include "core/providers/notifier_provider.h"
#include "core/providers/provider.h"
#include "core/telemetry/telemetry_gate.h"

namespace quorvel {

// The process's gate (TelemetryGate::shared); tests override it with a gate of their own.
inline const auto telemetryGateProvider =
    Provider<TelemetryGate*>("telemetryGateProvider", [](Ref&) { return &TelemetryGate::shared(); });

// The gate's current consent state, replaced with each state the gate publishes.
class TelemetryConsentNotifier : public Notifier<TelemetryConsentState> {
public:
    // The privacy settings' choice: TelemetryGate::setUserLevel.
    Future<void> setLevel(TelemetryLevel level);

protected:
    TelemetryConsentState build() override;

private:
    TelemetryGate* gate_ = nullptr;
    std::shared_ptr<Subscription> subscription_;
};

// What the gate sent, newest first, reloaded whenever it remembers another report.
class TelemetrySentNotifier : public Notifier<std::vector<TelemetrySentItem>> {
protected:
    std::vector<TelemetrySentItem> build() override;

private:
    std::shared_ptr<Subscription> subscription_;
};

inline const auto telemetryConsentProvider = NotifierProvider<TelemetryConsentNotifier>("telemetryConsentProvider");
inline const auto telemetrySentProvider = NotifierProvider<TelemetrySentNotifier>("telemetrySentProvider");

}  // namespace quorvel
