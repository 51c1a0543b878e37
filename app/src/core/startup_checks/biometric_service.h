#pragma once

#include <memory>
#include <string>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/startup_checks/local_auth_port.h"

namespace quorvel::startup_checks {

// The device check that the signature guard and the PDF editor ask for before a signature is
// placed. A platform refusal (channels::PlatformException) reads as false; any other failure
// reaches the caller.
class BiometricService {
public:
    // The scheduler must outlive the service and every call in flight.
    BiometricService(std::shared_ptr<LocalAuthPort> port, Scheduler& scheduler);

    Future<bool> canCheckBiometrics();
    Future<bool> isDeviceSupported();
    // Shows the system prompt with `reason` only when the device offers biometrics and has a
    // secure way to authenticate; true only when the user passed. Otherwise false, without a
    // prompt (a device with only a PIN answers false).
    Future<bool> authenticate(const std::string& reason);

    // The prompt's settings: system error dialogs, sticky, sensitive, PIN accepted.
    static LocalAuthOptions promptOptions();

private:
    std::shared_ptr<LocalAuthPort> port_;
    Scheduler& scheduler_;
};

}  // namespace quorvel::startup_checks
