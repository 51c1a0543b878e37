#include "features/documents/data/signed_in_user.h"

namespace quorvel::documents {

std::optional<cloud::AuthUser> signedInUser(const cloud::AuthPort& auth) {
    try {
        std::optional<cloud::AuthUser> user = auth.currentUser();
        if (user && !user->uid.empty()) {
            return user;
        }
    } catch (...) {
        // A backend that cannot tell counts as nobody signed in.
    }
    return std::nullopt;
}

std::optional<std::string> signedInUserId(const cloud::AuthPort& auth) {
    const std::optional<cloud::AuthUser> user = signedInUser(auth);
    return user ? std::optional<std::string>(user->uid) : std::nullopt;
}

}  // namespace quorvel::documents
