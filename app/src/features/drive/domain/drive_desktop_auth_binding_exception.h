#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel::drive {

// Reason codes of the desktop binding's error.
namespace binding_reason {
inline constexpr std::string_view kClosed = "closed";
inline constexpr std::string_view kIdentityMismatch = "identity_mismatch";
inline constexpr std::string_view kNotConnected = "not_connected";
inline constexpr std::string_view kStaleRequest = "stale_request";
inline constexpr std::string_view kInvalidCursor = "invalid_cursor";
inline constexpr std::string_view kInvalidRecoveryCopy = "invalid_recovery_copy";
inline constexpr std::string_view kInvalidRecoveryCopyIntent = "invalid_recovery_copy_intent";
inline constexpr std::string_view kDisabled = "disabled";
inline constexpr std::string_view kIdentityChanged = "identity_changed";
inline constexpr std::string_view kAuthStreamFailed = "auth_stream_failed";
inline constexpr std::string_view kCleanupFailed = "cleanup_failed";
}  // namespace binding_reason

// Raised by the drive client's desktop binding when a request may not go ahead or its answer is
// no longer wanted. what() is the text form "DriveDesktopAuthBindingException(<code>)".
class DriveDesktopAuthBindingException : public std::runtime_error {
public:
    explicit DriveDesktopAuthBindingException(std::string_view code);

    const std::string& code() const noexcept { return code_; }
    std::string toString() const { return what(); }

private:
    std::string code_;
};

}  // namespace quorvel::drive
