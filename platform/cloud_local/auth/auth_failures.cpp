#include "cloud_local/auth/auth_failures.h"

#include <array>
#include <string>
#include <utility>

#include "cloud/cloud_error_codes.h"

namespace quorvel::cloud_local {

namespace {

namespace codes = cloud::codes;

constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kMessages{{
    {codes::kInvalidEmail, "The email address is badly formatted."},
    {codes::kWeakPassword, "Password should be at least 6 characters"},
    {codes::kEmailAlreadyInUse, "The email address is already in use by another account."},
    {codes::kUserNotFound,
     "There is no user record corresponding to this identifier. The user may have been deleted."},
    {codes::kWrongPassword, "The password is invalid or the user does not have a password."},
    {codes::kUserDisabled, "The user account has been disabled by an administrator."},
    {codes::kTooManyRequests,
     "We have blocked all requests from this device due to unusual activity. Try again later."},
    {codes::kRequiresRecentLogin,
     "This operation is sensitive and requires recent authentication. Log in again before retrying this "
     "request."},
    {codes::kOperationNotAllowed, "This operation is not allowed for a guest account."},
    {codes::kNoCurrentUser, "No user currently signed in."},
    {codes::kNetworkRequestFailed,
     "A network error (such as timeout, interrupted connection or unreachable host) has occurred."},
    {codes::kInvalidCredential, "The supplied auth credential is malformed or has expired."},
    {kUserTokenExpired, "The user's credential is no longer valid. The user must sign in again."},
}};

}  // namespace

cloud::AuthFailure authFailure(std::string_view code) {
    for (const auto& [known, message] : kMessages) {
        if (known == code) {
            return cloud::AuthFailure(std::string(code), std::string(message));
        }
    }
    return cloud::AuthFailure(std::string(code));
}

}  // namespace quorvel::cloud_local
