#pragma once

#include <memory>
#include <optional>

#include "cloud/auth_port.h"
#include "cloud/auth_user.h"

namespace quorvel {

// Access to the signed-in user that never fails. The cloud backend starts in the background
// and the app keeps running when it never comes up, so every feature that needs the user asks
// here: before the backend is attached, and whenever it throws, the answers are "nobody is
// signed in" and "no backend".
//
// Process-wide: the backend's authentication is attached once, when the backend has started
// (like the backend SDK's own default app); attach, detach and the accessors may be called from
// any thread.
class SafeFirebaseAuth {
public:
    static void attach(std::shared_ptr<const cloud::AuthPort> auth);
    static void detach();

    // Whether the backend has an initialised app; false when none is attached or asking fails.
    static bool appAvailable() noexcept;
    // The signed-in user; nothing when no app is initialised or asking fails.
    static std::optional<cloud::AuthUser> currentUser() noexcept;
    static bool isSignedIn() noexcept;
    // Signed in with an account: not a guest (anonymous) session.
    static bool isMember() noexcept;
};

}  // namespace quorvel
