#pragma once

#include "core/async/scheduler.h"
#include "core/startup_checks/local_auth_port.h"

namespace quorvel::startup_checks {

// This desktop offers no device authentication to the application: like a platform without the
// facility, every check answers false and no prompt is ever shown.
class NoLocalAuth final : public LocalAuthPort {
public:
    // The scheduler must outlive the port.
    explicit NoLocalAuth(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<bool> canCheckBiometrics() override { return makeReadyFuture(scheduler_, false); }
    Future<bool> isDeviceSupported() override { return makeReadyFuture(scheduler_, false); }
    Future<bool> authenticate(const std::string& /*reason*/, const LocalAuthOptions& /*options*/) override {
        return makeReadyFuture(scheduler_, false);
    }

private:
    Scheduler& scheduler_;
};

}  // namespace quorvel::startup_checks
