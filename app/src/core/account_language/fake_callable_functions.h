#pragma once

#include <exception>
#include <string>
#include <vector>

#include "core/account_language/callable_functions_port.h"
#include "core/async/scheduler.h"

namespace quorvel::account_language {

// Test double of the callable functions: records every call and answers with the set answer,
// or fails with the set failure.
class FakeCallableFunctions final : public CallableFunctionsPort {
public:
    struct Call {
        std::string name;
        nlohmann::json data;
    };

    explicit FakeCallableFunctions(Scheduler& scheduler) : scheduler_(scheduler) {}

    void answerWith(nlohmann::json answer) {
        answer_ = std::move(answer);
        failure_ = nullptr;
    }
    void failWith(std::exception_ptr failure) { failure_ = std::move(failure); }

    const std::vector<Call>& calls() const { return calls_; }

    Future<nlohmann::json> call(const std::string& name, const nlohmann::json& data) override {
        calls_.push_back({name, data});
        if (failure_) {
            return makeFailedFuture<nlohmann::json>(scheduler_, failure_);
        }
        return makeReadyFuture(scheduler_, answer_);
    }

private:
    Scheduler& scheduler_;
    nlohmann::json answer_ = nlohmann::json::object();
    std::exception_ptr failure_;
    std::vector<Call> calls_;
};

}  // namespace quorvel::account_language
