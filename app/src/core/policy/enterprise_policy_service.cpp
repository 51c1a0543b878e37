#include "core/policy/enterprise_policy_service.h"

#include <stdexcept>
#include <utility>

namespace quorvel::policy {
namespace {

std::unique_ptr<EnterprisePolicyService>& sharedSlot() {
    static std::unique_ptr<EnterprisePolicyService> service;
    return service;
}

}  // namespace

EnterprisePolicyService::EnterprisePolicyService(std::unique_ptr<EnterprisePolicyReader> reader, DebugTraceSink trace)
    : reader_(std::move(reader)), trace_(std::move(trace)) {
    if (!reader_) {
        throw std::invalid_argument("EnterprisePolicyService needs a reader");
    }
}

EnterprisePolicyService& EnterprisePolicyService::shared(Scheduler& scheduler) {
    std::unique_ptr<EnterprisePolicyService>& slot = sharedSlot();
    if (!slot) {
        slot = std::make_unique<EnterprisePolicyService>(enterprisePolicyReaderForPlatform(scheduler));
    }
    return *slot;
}

EnterprisePolicyService* EnterprisePolicyService::sharedIfCreated() { return sharedSlot().get(); }

Future<EnterprisePolicy> EnterprisePolicyService::load() {
    if (!loading_.valid()) {
        loading_ = reader_->read().then(
            [weakState = std::weak_ptr<State>(state_), trace = trace_](const EnterprisePolicy& policy) {
                if (const auto state = weakState.lock()) {
                    state->current = policy;
                }
                if (policy.managesAnything() && trace) {
                    trace("Enterprise policy: " + formatPolicyDiagnostics(policy.toDiagnostics()));
                }
                return policy;
            });
    }
    return loading_;
}

}  // namespace quorvel::policy
