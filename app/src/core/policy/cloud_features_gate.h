#pragma once

// The synchronous question every cloud operation asks before it sends anything.

#include <string_view>

#include "core/policy/enterprise_policy_service.h"

namespace quorvel::policy {

// Whether the organisation blocks cloud features at this moment, by the given service or the
// process-wide one: the loaded policy's blocksCloud; before the policy is known, blocked, unless
// the service has no policy store to read. With no service at all, blocked.
bool cloudFeaturesBlockedNow(const EnterprisePolicyService* service = nullptr);

// Throws CloudFeaturesDisabled (shared/errors/cloud_refusals.h) naming the operation when cloud
// features are blocked now; otherwise does nothing.
void ensureCloudFeaturesAllowed(std::string_view operation, const EnterprisePolicyService* service = nullptr);

}  // namespace quorvel::policy
