#pragma once

#include <optional>
#include <stdexcept>
#include <utility>

#include "cloud/auth_port.h"

namespace quorvel::cloud {

// Test double of the backend's authentication: starts with no initialised app; tests set the
// app, the user and failures.
class FakeAuthPort final : public AuthPort {
public:
    void setAppInitialized(bool initialized) { appInitialized_ = initialized; }
    void signIn(AuthUser user) { user_ = std::move(user); }
    void signOut() { user_.reset(); }
    // Every call throws while set, as an SDK does when its platform side is broken.
    void setFailing(bool failing) { failing_ = failing; }

    bool hasInitializedApp() const override {
        if (failing_) {
            throw std::runtime_error("[core/unavailable] backend not reachable");
        }
        return appInitialized_;
    }

    std::optional<AuthUser> currentUser() const override {
        if (failing_) {
            throw std::runtime_error("[core/unavailable] backend not reachable");
        }
        if (!appInitialized_) {
            throw std::logic_error("[core/no-app] No app has been created");
        }
        return user_;
    }

private:
    bool appInitialized_ = false;
    bool failing_ = false;
    std::optional<AuthUser> user_;
};

}  // namespace quorvel::cloud
