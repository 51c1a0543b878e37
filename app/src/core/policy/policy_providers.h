#pragma once

// The organisation policy as the rest of the application reads it, through the provider
// container.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/policy/cloud_upload_disclosure.h"
#include "core/policy/enterprise_policy.h"
#include "core/policy/enterprise_policy_service.h"
#include "core/policy/sign_in_policy.h"
#include "core/providers/future_provider.h"
#include "core/providers/provider.h"
#include "core/providers/provider_container.h"
#include "core/providers/state_provider.h"

namespace quorvel::policy {

// The service the providers below read: the process-wide one, which the application creates at
// start (EnterprisePolicyService::shared with the UI scheduler). Tests override it with their
// own. Reading it before the service exists fails, and the policy then counts as unreadable.
EnterprisePolicyService* enterprisePolicyService(Ref& ref);
inline const auto enterprisePolicyServiceProvider =
    Provider<EnterprisePolicyService*>("enterprisePolicyServiceProvider", enterprisePolicyService);

// The policy, as the service's load gives it.
inline const auto enterprisePolicyProvider = FutureProvider<EnterprisePolicy>(
    "enterprisePolicyProvider", [](Ref& ref) { return ref.watch(enterprisePolicyServiceProvider)->load(); });

// The policy as known now: the loaded one; after a failure of the provider, a policy of source
// none with that failure's user message as read error (so everything counts as managed and
// blocked); while loading, the service's current policy, else the empty policy where there is no
// policy store, else none.
std::optional<EnterprisePolicy> currentEnterprisePolicy(Ref& ref);
inline const auto currentEnterprisePolicyProvider =
    Provider<std::optional<EnterprisePolicy>>("currentEnterprisePolicyProvider", currentEnterprisePolicy);

// True while no policy is known, otherwise its blocksCloud.
inline const auto cloudFeaturesBlockedProvider = Provider<bool>("cloudFeaturesBlockedProvider", [](Ref& ref) {
    const std::optional<EnterprisePolicy> policy = ref.watch(currentEnterprisePolicyProvider);
    return !policy || policy->blocksCloud();
});

// The sign-in rules of the current policy; pending and unusable while it loads.
inline const auto signInPolicyProvider = Provider<SignInPolicy>("signInPolicyProvider", [](Ref& ref) {
    return SignInPolicy::fromEnterprisePolicy(ref.watch(currentEnterprisePolicyProvider));
});

// The violation the sign-in screen shows; the sign-in controller sets it after signing a refused
// account out. Starts empty.
inline const auto signInPolicyNoticeProvider = StateProvider<std::optional<SignInPolicyViolation>>(
    "signInPolicyNoticeProvider", [](Ref&) { return std::optional<SignInPolicyViolation>(); });

// The purposes accepted in this run.
inline const auto cloudUploadSessionProvider = Provider<std::shared_ptr<CloudUploadSession>>(
    "cloudUploadSessionProvider", [](Ref&) { return std::make_shared<CloudUploadSession>(); });

// Whether the device is offline right now. The application overrides it with its connectivity
// service; until then the device counts as online and an upload fails on its own if it is not.
inline const auto cloudUploadOfflineCheckProvider = Provider<std::function<bool()>>(
    "cloudUploadOfflineCheckProvider", [](Ref&) { return std::function<bool()>([] { return false; }); });

// The conditions of an upload now, from the providers above.
CloudUploadConditions cloudUploadConditions(ProviderContainer& container);

// blockedByOrganization, offline or none, without asking the user; screens explain a cloud
// action with it before it starts.
std::optional<CloudUploadDecision> cloudUploadUnavailable(ProviderContainer& container);

// decideCloudUpload over the run's session and the current conditions.
Future<CloudUploadDecision> decideCloudUpload(ProviderContainer& container, Scheduler& scheduler,
                                              CloudUploadPurpose purpose, const CloudUploadAsk& ask);

}  // namespace quorvel::policy
