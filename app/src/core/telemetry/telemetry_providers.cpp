#include "core/telemetry/telemetry_providers.h"

#include <memory>
#include <utility>

namespace quorvel {

namespace {

// Listens until the provider lets the notifier go (or the notifier goes first). The handlers
// may use the notifier: the subscription dies with it at the latest.
std::shared_ptr<Subscription> listenUntilDisposed(const Ref& ref, Subscription subscription) {
    auto shared = std::make_shared<Subscription>(std::move(subscription));
    ref.onDispose([weak = std::weak_ptr<Subscription>(shared)] {
        if (const auto locked = weak.lock()) {
            locked->cancel();
        }
    });
    return shared;
}

}  // namespace

TelemetryConsentState TelemetryConsentNotifier::build() {
    gate_ = ref().watch(telemetryGateProvider);
    subscription_ = listenUntilDisposed(ref(), gate_->changes().listen([this](const TelemetryConsentState& next) {
        if (mounted()) {
            setState(next);
        }
    }));
    return gate_->state();
}

Future<void> TelemetryConsentNotifier::setLevel(TelemetryLevel level) { return gate_->setUserLevel(level); }

std::vector<TelemetrySentItem> TelemetrySentNotifier::build() {
    TelemetryGate* gate = ref().watch(telemetryGateProvider);
    subscription_ = listenUntilDisposed(ref(), gate->sentChanges().listen([this, gate](const std::monostate&) {
        if (mounted()) {
            setState(gate->sent());
        }
    }));
    return gate->sent();
}

}  // namespace quorvel
