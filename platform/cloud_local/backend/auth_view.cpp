#include "cloud_local/backend/auth_view.h"

namespace quorvel::cloud_local {

AuthView::AuthView(LocalAuthService& auth) : user_(auth.currentUser()) {
    subscription_ = auth.authStateChanges().listen([this](const std::optional<cloud::AuthUser>& user) {
        const std::lock_guard lock(mutex_);
        user_ = user;
    });
}

std::optional<cloud::AuthUser> AuthView::currentUser() const {
    const std::lock_guard lock(mutex_);
    return user_;
}

}  // namespace quorvel::cloud_local
