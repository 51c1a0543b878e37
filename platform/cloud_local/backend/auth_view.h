#pragma once

#include <mutex>
#include <optional>

#include "cloud/auth_port.h"
#include "cloud_local/auth/local_auth_service.h"
#include "core/async/subscription.h"

namespace quorvel::cloud_local {

// The signed-in user of a client's auth service, readable from any thread: a copy kept up to
// date from the service's auth-state stream on the scheduler's thread. The service outlives the
// view.
class AuthView final : public cloud::AuthPort {
public:
    explicit AuthView(LocalAuthService& auth);

    bool hasInitializedApp() const override { return true; }
    std::optional<cloud::AuthUser> currentUser() const override;

private:
    mutable std::mutex mutex_;
    std::optional<cloud::AuthUser> user_;
    Subscription subscription_;
};

}  // namespace quorvel::cloud_local
