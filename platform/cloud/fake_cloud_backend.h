#pragma once

#include <optional>
#include <stdexcept>
#include <vector>

#include "cloud/cloud_backend.h"

namespace quorvel::cloud {

// Test double of the backend start: each call succeeds, fails or hangs until released, as set.
class FakeCloudBackend final : public CloudBackend {
public:
    enum class Behaviour { succeed, fail, hang };

    explicit FakeCloudBackend(Scheduler& scheduler) : scheduler_(scheduler) {}

    Behaviour initializeBehaviour = Behaviour::succeed;
    Behaviour configureBehaviour = Behaviour::succeed;

    int initializeCount = 0;
    // The persistence flag of every configure call.
    std::vector<bool> configureCalls;

    Future<void> initialize() override {
        ++initializeCount;
        return answer(initializeBehaviour, hungInitialize_);
    }
    Future<void> configure(bool persistenceEnabled) override {
        configureCalls.push_back(persistenceEnabled);
        return answer(configureBehaviour, hungConfigure_);
    }

    // Completes the hung initialize() with success or failure; false when none hangs.
    bool finishInitialize(bool succeed = true) { return finish(hungInitialize_, succeed); }
    bool finishConfigure(bool succeed = true) { return finish(hungConfigure_, succeed); }

private:
    Future<void> answer(Behaviour behaviour, std::optional<Promise<void>>& hung) {
        switch (behaviour) {
        case Behaviour::succeed:
            return makeReadyFuture(scheduler_);
        case Behaviour::fail:
            return makeFailedFuture<void>(scheduler_, std::runtime_error("[core/unavailable] backend failed"));
        case Behaviour::hang:
            break;
        }
        hung.emplace(scheduler_);
        return hung->future();
    }

    static bool finish(std::optional<Promise<void>>& hung, bool succeed) {
        if (!hung || hung->isCompleted()) {
            return false;
        }
        if (succeed) {
            hung->setValue();
        } else {
            hung->setException(std::runtime_error("[core/unavailable] backend failed late"));
        }
        return true;
    }

    Scheduler& scheduler_;
    std::optional<Promise<void>> hungInitialize_;
    std::optional<Promise<void>> hungConfigure_;
};

}  // namespace quorvel::cloud
