#include "core/policy/policy_providers.h"

#include "shared/errors/user_message.h"

namespace quorvel::policy {

EnterprisePolicyService* enterprisePolicyService(Ref&) {
    if (EnterprisePolicyService* service = EnterprisePolicyService::sharedIfCreated()) {
        return service;
    }
    throw std::logic_error("the enterprise policy service was not created (EnterprisePolicyService::shared)");
}

std::optional<EnterprisePolicy> currentEnterprisePolicy(Ref& ref) {
    const AsyncValue<EnterprisePolicy> loaded = ref.watch(enterprisePolicyProvider);
    if (loaded.hasData()) {
        return loaded.requireValue();
    }
    if (loaded.hasError()) {
        return EnterprisePolicy::unreadable(EnterprisePolicySource::none, userMessageFor(loaded.exception()));
    }
    const EnterprisePolicyService* service = ref.watch(enterprisePolicyServiceProvider);
    if (service->current()) {
        return service->current();
    }
    if (!service->readsPolicyStore()) {
        return EnterprisePolicy();
    }
    return std::nullopt;
}

CloudUploadConditions cloudUploadConditions(ProviderContainer& container) {
    CloudUploadConditions conditions;
    conditions.cloudBlocked = container.read(cloudFeaturesBlockedProvider);
    const std::function<bool()> offline = container.read(cloudUploadOfflineCheckProvider);
    conditions.offline = offline && offline();
    return conditions;
}

std::optional<CloudUploadDecision> cloudUploadUnavailable(ProviderContainer& container) {
    return cloudUploadUnavailable(cloudUploadConditions(container));
}

Future<CloudUploadDecision> decideCloudUpload(ProviderContainer& container, Scheduler& scheduler,
                                              CloudUploadPurpose purpose, const CloudUploadAsk& ask) {
    return decideCloudUpload(scheduler, container.read(cloudUploadSessionProvider), cloudUploadConditions(container),
                             purpose, ask);
}

}  // namespace quorvel::policy
