#pragma once

#include <string>

#include "core/offline/offline_action_resolution.h"
#include "core/offline/offline_feature.h"
#include "core/offline/offline_feature_policy.h"

namespace quorvel::offline {

// Decides from the feature table alone whether an action may run: everything runs online;
// offline, reads and drafts run where the feature allows them, writes are queued where it
// queues them, and the rest is refused.
class OfflineActionGuard {
public:
    explicit OfflineActionGuard(OfflineFeaturePolicy policy = {}) : policy_(policy) {}

    OfflineActionResolution resolve(OfflineActionType action, QuorvelOfflineFeature feature, bool online) const;

    const OfflineFeaturePolicy& policy() const { return policy_; }

    friend bool operator==(const OfflineActionGuard&, const OfflineActionGuard&) = default;

private:
    OfflineFeaturePolicy policy_;
};

// The organisation's rule, applied before the guard: while it blocks cloud features, every
// action but a read is refused for sharing, and remote jobs are refused for every feature.
bool refusedByOrganization(OfflineActionType action, QuorvelOfflineFeature feature, bool cloudBlocked);

// The refusal in that case: disabled, banner shown, with `message` (the catalog's organisation
// text in the UI language).
OfflineActionResolution organizationRefusal(OfflineActionType action, QuorvelOfflineFeature feature,
                                            std::string message);

}  // namespace quorvel::offline
