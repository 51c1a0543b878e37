#pragma once

// The offline guard as screens reach it through the provider container.

#include <functional>

#include "core/offline/offline_action_guard.h"
#include "core/offline/offline_action_resolution.h"
#include "core/offline/offline_feature.h"
#include "core/offline/offline_feature_policy.h"
#include "core/providers/provider.h"

namespace quorvel::offline {

// Auto-disposed: true while the device is offline, i.e. while the connectivity status (the
// stream's latest, else the service's own) is disconnected; unknown counts as online.
extern const Provider<bool> isOfflineProvider;

extern const Provider<OfflineFeaturePolicy> offlineFeaturePolicyProvider;

extern const Provider<OfflineActionGuard> offlineActionGuardProvider;

// Resolves one action with the state at the moment of the call.
using OfflineActionResolver =
    std::function<OfflineActionResolution(OfflineActionType action, QuorvelOfflineFeature feature)>;

// The resolver: the organisation's refusal first (cloudFeaturesBlockedProvider; a policy that
// cannot be read counts as blocking, as an unknown one does), otherwise the guard with online
// being !isOfflineProvider. Both are read at each call, not when the resolver is made.
extern const Provider<OfflineActionResolver> offlineActionResolverProvider;

}  // namespace quorvel::offline
