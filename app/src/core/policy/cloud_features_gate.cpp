#include "core/policy/cloud_features_gate.h"

#include <string>

#include "shared/errors/cloud_refusals.h"

namespace quorvel::policy {

bool cloudFeaturesBlockedNow(const EnterprisePolicyService* service) {
    const EnterprisePolicyService* asked = service != nullptr ? service : EnterprisePolicyService::sharedIfCreated();
    if (asked == nullptr) {
        return true;
    }
    if (const auto& policy = asked->current()) {
        return policy->blocksCloud();
    }
    return asked->readsPolicyStore();
}

void ensureCloudFeaturesAllowed(std::string_view operation, const EnterprisePolicyService* service) {
    if (cloudFeaturesBlockedNow(service)) {
        throw CloudFeaturesDisabled(std::string(operation));
    }
}

}  // namespace quorvel::policy
