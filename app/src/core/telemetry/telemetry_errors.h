#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

inline constexpr std::string_view kTelemetryManagedMessage = "Telemetry is managed by your organization.";
inline constexpr std::string_view kTelemetryChoiceNotSavedMessage = "The privacy choice could not be saved on this device.";

// A telemetry request that the current state does not allow: choosing a level the organisation
// manages, or a choice the device would not keep. The message is meant for the user.
class TelemetryStateError : public std::runtime_error {
public:
    explicit TelemetryStateError(std::string_view message) : std::runtime_error(std::string(message)) {}
};

// An error that the UI toolkit reported through its error hook rather than one thrown by our
// code. Error codes count it as a crash ("toolkiterror" in the lower-cased text).
class ToolkitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text form of a caught error for log lines and error codes: the type name and ": " in
// front of what() unless what() already begins with it; a thrown text as it is; "unknown
// error" for anything else (or no error).
std::string telemetryErrorText(const std::exception_ptr& error);
std::string telemetryErrorText(const std::exception& error);

}  // namespace quorvel
