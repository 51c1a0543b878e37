#pragma once

// The organisation policy of this run: read once, shared by everything that asks.

#include <memory>
#include <optional>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/policy/enterprise_policy.h"
#include "core/policy/enterprise_policy_reader.h"
#include "shared/utils/debug_trace.h"

namespace quorvel::policy {

class EnterprisePolicyService {
public:
    // `trace` gets the line "Enterprise policy: " + the diagnostics when the policy manages
    // anything (debug builds print it).
    explicit EnterprisePolicyService(std::unique_ptr<EnterprisePolicyReader> reader,
                                     DebugTraceSink trace = debugTraceSink());
    EnterprisePolicyService(const EnterprisePolicyService&) = delete;
    EnterprisePolicyService& operator=(const EnterprisePolicyService&) = delete;

    // The process-wide service: the policy is read once per run and a change takes effect at
    // the next start. Created on the first call with the platform's reader over `scheduler`
    // (the UI thread's, which must outlive every use); later calls return that service.
    static EnterprisePolicyService& shared(Scheduler& scheduler);
    // The process-wide service when shared() has created it; null before.
    static EnterprisePolicyService* sharedIfCreated();

    // The policy. The first call starts the read; every call gives the same future, so callers
    // that ask at once share one read.
    Future<EnterprisePolicy> load();

    // The policy once the read completed; none before.
    const std::optional<EnterprisePolicy>& current() const { return state_->current; }

    // Whether the reader reads a policy store (false for NoEnterprisePolicyReader).
    bool readsPolicyStore() const { return reader_->readsPolicyStore(); }

private:
    // Outlives the service while a read is under way.
    struct State {
        std::optional<EnterprisePolicy> current;
    };

    std::unique_ptr<EnterprisePolicyReader> reader_;
    DebugTraceSink trace_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    Future<EnterprisePolicy> loading_;
};

}  // namespace quorvel::policy
