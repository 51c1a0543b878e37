#pragma once

#include <string>

#include "core/async/future.h"

namespace quorvel::startup_checks {

// How the system prompt of a device check behaves.
struct LocalAuthOptions {
    bool useErrorDialogs = true;        // the system's own error dialogs
    bool stickyAuth = true;             // the prompt survives the app going to the background
    bool sensitiveTransaction = true;
    bool biometricOnly = false;         // the device PIN or password counts too
};

// The device's local authentication (biometrics, PIN, password). A refusal by the platform fails
// the future with channels::PlatformException.
class LocalAuthPort {
public:
    virtual ~LocalAuthPort() = default;

    // Whether the device offers biometrics.
    virtual Future<bool> canCheckBiometrics() = 0;
    // Whether the device has any secure way to authenticate.
    virtual Future<bool> isDeviceSupported() = 0;
    // Shows the system prompt; true when the user passed.
    virtual Future<bool> authenticate(const std::string& reason, const LocalAuthOptions& options) = 0;
};

}  // namespace quorvel::startup_checks
