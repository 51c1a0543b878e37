#include "core/connectivity/fake_connectivity_plugin.h"

#include <utility>

namespace quorvel {

FakeConnectivityPlugin::FakeConnectivityPlugin(Scheduler& scheduler) : scheduler_(scheduler), changes_(scheduler) {}

void FakeConnectivityPlugin::answerChecksWith(ConnectionKinds kinds) {
    mode_ = Mode::answer;
    answer_ = std::move(kinds);
}

void FakeConnectivityPlugin::failChecksWith(std::exception_ptr error) {
    mode_ = Mode::fail;
    failure_ = std::move(error);
}

void FakeConnectivityPlugin::holdChecks() {
    mode_ = Mode::hold;
}

std::size_t FakeConnectivityPlugin::releaseHeldChecks(const ConnectionKinds& kinds) {
    auto held = std::exchange(held_, {});
    for (auto& promise : held) {
        promise.setValue(kinds);
    }
    return held.size();
}

std::size_t FakeConnectivityPlugin::failHeldChecks(const std::exception_ptr& error) {
    auto held = std::exchange(held_, {});
    for (auto& promise : held) {
        promise.setException(error);
    }
    return held.size();
}

bool FakeConnectivityPlugin::report(const ConnectionKinds& kinds) {
    if (lastReport_ == kinds) {
        return false;
    }
    lastReport_ = kinds;
    changes_.add(kinds);
    return true;
}

void FakeConnectivityPlugin::reportError(std::exception_ptr error) {
    changes_.addError(std::move(error));
}

void FakeConnectivityPlugin::failSubscriptions(std::exception_ptr error) {
    subscribeFailure_ = std::move(error);
}

Future<ConnectionKinds> FakeConnectivityPlugin::checkConnectivity() {
    ++checks_;
    switch (mode_) {
        case Mode::fail:
            return makeFailedFuture<ConnectionKinds>(scheduler_, failure_);
        case Mode::hold: {
            Promise<ConnectionKinds> promise(scheduler_);
            Future<ConnectionKinds> future = promise.future();
            held_.push_back(std::move(promise));
            return future;
        }
        case Mode::answer:
            break;
    }
    return makeReadyFuture(scheduler_, answer_);
}

Stream<ConnectionKinds> FakeConnectivityPlugin::connectivityChanges() {
    if (subscribeFailure_) {
        std::rethrow_exception(subscribeFailure_);
    }
    return changes_.stream();
}

}  // namespace quorvel
