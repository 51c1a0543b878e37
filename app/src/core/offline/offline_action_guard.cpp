#include "core/offline/offline_action_guard.h"

#include <string>
#include <utility>

namespace quorvel::offline {

OfflineActionResolution OfflineActionGuard::resolve(OfflineActionType action, QuorvelOfflineFeature feature,
                                                    bool online) const {
    const OfflineFeatureCapability& capability = policy_.capabilityFor(feature);
    OfflineActionResolution resolution{feature, action, OfflineActionDecision::runNow, {}, false, false};
    if (online) {
        resolution.message = std::string(capability.label) + " is ready.";
        return resolution;
    }
    resolution.message = capability.messageFor(action);
    resolution.showBanner = true;
    const bool runsLocally = (action == OfflineActionType::read && capability.readOffline) ||
                             (action == OfflineActionType::createDraft && capability.draftOffline);
    if (runsLocally) {
        resolution.decision = OfflineActionDecision::allowOffline;
    } else if (action == OfflineActionType::write && capability.queueWrites) {
        resolution.decision = OfflineActionDecision::queue;
    } else {
        resolution.decision = OfflineActionDecision::disable;
        resolution.disableControl = true;
    }
    return resolution;
}

}  // namespace quorvel::offline

namespace quorvel::offline {

bool refusedByOrganization(OfflineActionType action, QuorvelOfflineFeature feature, bool cloudBlocked) {
    return cloudBlocked && action != OfflineActionType::read &&
           (feature == QuorvelOfflineFeature::sharing || action == OfflineActionType::runRemoteJob);
}

OfflineActionResolution organizationRefusal(OfflineActionType action, QuorvelOfflineFeature feature,
                                            std::string message) {
    return {feature, action, OfflineActionDecision::disable, std::move(message), true, true};
}

}  // namespace quorvel::offline
