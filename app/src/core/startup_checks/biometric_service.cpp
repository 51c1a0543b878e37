#include "core/startup_checks/biometric_service.h"

#include <exception>
#include <utility>

#include "channels/channel_exceptions.h"
#include "core/async/task.h"

namespace quorvel::startup_checks {
namespace {

// A platform refusal becomes false; everything else passes on.
bool falseOnPlatformError(std::exception_ptr failure) {
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const channels::PlatformException&) {
        return false;
    }
}

// Runs `ask` with its synchronous throws turned into a failed future.
template <class Ask>
Future<bool> guarded(Scheduler& scheduler, Ask ask) {
    Future<bool> answer;
    try {
        answer = ask();
    } catch (...) {
        answer = makeFailedFuture<bool>(scheduler, std::current_exception());
    }
    return answer.recover(falseOnPlatformError);
}

Task<bool> checkThenPrompt(std::shared_ptr<LocalAuthPort> port, std::string reason) {
    const bool biometrics = co_await port->canCheckBiometrics();
    if (!biometrics) {
        co_return false;
    }
    const bool secure = co_await port->isDeviceSupported();
    if (!secure) {
        co_return false;
    }
    const bool passed = co_await port->authenticate(reason, BiometricService::promptOptions());
    co_return passed;
}

}  // namespace

BiometricService::BiometricService(std::shared_ptr<LocalAuthPort> port, Scheduler& scheduler)
    : port_(std::move(port)), scheduler_(scheduler) {}

Future<bool> BiometricService::canCheckBiometrics() {
    return guarded(scheduler_, [this] { return port_->canCheckBiometrics(); });
}

Future<bool> BiometricService::isDeviceSupported() {
    return guarded(scheduler_, [this] { return port_->isDeviceSupported(); });
}

Future<bool> BiometricService::authenticate(const std::string& reason) {
    return guarded(scheduler_, [this, &reason] { return checkThenPrompt(port_, reason).start(scheduler_); });
}

LocalAuthOptions BiometricService::promptOptions() {
    return LocalAuthOptions{};
}

}  // namespace quorvel::startup_checks
