#include "core/offline/offline_providers.h"

#include "core/connectivity/connectivity_providers.h"
#include "core/policy/policy_providers.h"
#include "shared/errors/cloud_refusals.h"

namespace quorvel::offline {

namespace {

bool cloudFeaturesBlocked(const Ref& ref) {
    try {
        return ref.read(policy::cloudFeaturesBlockedProvider);
    } catch (...) {
        return true;  // no policy could be read: the same as one that is not known yet
    }
}

}  // namespace

const Provider<bool> isOfflineProvider(
    "isOfflineProvider", [](Ref& ref) { return !ref.watch(isOnlineProvider); }, autoDispose());

const Provider<OfflineFeaturePolicy> offlineFeaturePolicyProvider("offlineFeaturePolicyProvider",
                                                                  [](Ref&) { return OfflineFeaturePolicy(); });

const Provider<OfflineActionGuard> offlineActionGuardProvider("offlineActionGuardProvider", [](Ref& ref) {
    return OfflineActionGuard(ref.watch(offlineFeaturePolicyProvider));
});

const Provider<OfflineActionResolver> offlineActionResolverProvider(
    "offlineActionResolverProvider", [](Ref& ref) -> OfflineActionResolver {
        const OfflineActionGuard guard = ref.watch(offlineActionGuardProvider);
        return [ref, guard](OfflineActionType action, QuorvelOfflineFeature feature) {
            if (refusedByOrganization(action, feature, cloudFeaturesBlocked(ref))) {
                return organizationRefusal(action, feature, cloudManagedByOrganizationMessage());
            }
            return guard.resolve(action, feature, /*online=*/!ref.read(isOfflineProvider));
        };
    });

}  // namespace quorvel::offline
