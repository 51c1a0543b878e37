#pragma once

#include <string_view>

// The codes the cloud services put into their failures (BackendFailure::code()), spelled as the
// hosted service spells them, so that code matching on them works against either backend.
namespace quorvel::cloud::codes {

// Document database, callable functions and the SDK core.
inline constexpr std::string_view kPermissionDenied = "permission-denied";
inline constexpr std::string_view kNotFound = "not-found";
inline constexpr std::string_view kUnavailable = "unavailable";
inline constexpr std::string_view kDeadlineExceeded = "deadline-exceeded";
inline constexpr std::string_view kUnauthenticated = "unauthenticated";
inline constexpr std::string_view kResourceExhausted = "resource-exhausted";
inline constexpr std::string_view kInvalidArgument = "invalid-argument";
inline constexpr std::string_view kFailedPrecondition = "failed-precondition";
inline constexpr std::string_view kAborted = "aborted";
inline constexpr std::string_view kAlreadyExists = "already-exists";
inline constexpr std::string_view kCancelled = "cancelled";
inline constexpr std::string_view kInternal = "internal";
inline constexpr std::string_view kUnknown = "unknown";

// Authentication.
inline constexpr std::string_view kNetworkRequestFailed = "network-request-failed";
inline constexpr std::string_view kEmailAlreadyInUse = "email-already-in-use";
inline constexpr std::string_view kInvalidEmail = "invalid-email";
inline constexpr std::string_view kWeakPassword = "weak-password";
inline constexpr std::string_view kWrongPassword = "wrong-password";
inline constexpr std::string_view kUserNotFound = "user-not-found";
inline constexpr std::string_view kUserDisabled = "user-disabled";
inline constexpr std::string_view kInvalidCredential = "invalid-credential";
inline constexpr std::string_view kTooManyRequests = "too-many-requests";
inline constexpr std::string_view kRequiresRecentLogin = "requires-recent-login";
inline constexpr std::string_view kOperationNotAllowed = "operation-not-allowed";
inline constexpr std::string_view kNoCurrentUser = "no-current-user";

// File storage. Note "canceled" with one "l" here, unlike the database's "cancelled".
inline constexpr std::string_view kObjectNotFound = "object-not-found";
inline constexpr std::string_view kUnauthorized = "unauthorized";
inline constexpr std::string_view kCanceled = "canceled";
inline constexpr std::string_view kQuotaExceeded = "quota-exceeded";
inline constexpr std::string_view kRetryLimitExceeded = "retry-limit-exceeded";
inline constexpr std::string_view kStorageUnknown = "unknown";

}  // namespace quorvel::cloud::codes
