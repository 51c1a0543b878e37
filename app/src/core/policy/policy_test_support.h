#pragma once

// A policy reader whose read the test completes when it wants, counting reads.

#include <memory>
#include <utility>

#include "core/async/future.h"
#include "core/policy/enterprise_policy_reader.h"

namespace quorvel::policy::testing {

class ScriptedPolicyReader final : public EnterprisePolicyReader {
public:
    struct Script {
        explicit Script(Scheduler& scheduler) : promise(scheduler) {}
        Promise<EnterprisePolicy> promise;
        int reads = 0;
    };

    ScriptedPolicyReader(std::shared_ptr<Script> script, bool readsStore)
        : script_(std::move(script)), readsStore_(readsStore) {}

    Future<EnterprisePolicy> read() override {
        ++script_->reads;
        return script_->promise.future();
    }
    bool readsPolicyStore() const override { return readsStore_; }

private:
    std::shared_ptr<Script> script_;
    bool readsStore_;
};

}  // namespace quorvel::policy::testing
