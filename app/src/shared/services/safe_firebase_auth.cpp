#include "shared/services/safe_firebase_auth.h"

#include <mutex>
#include <utility>

namespace quorvel {
namespace {

struct AttachedAuth {
    std::mutex mutex;
    std::shared_ptr<const cloud::AuthPort> auth;
};

AttachedAuth& attached() {
    static AttachedAuth slot;
    return slot;
}

std::shared_ptr<const cloud::AuthPort> attachedAuth() {
    auto& slot = attached();
    std::lock_guard lock(slot.mutex);
    return slot.auth;
}

}  // namespace

void SafeFirebaseAuth::attach(std::shared_ptr<const cloud::AuthPort> auth) {
    auto& slot = attached();
    std::lock_guard lock(slot.mutex);
    slot.auth = std::move(auth);
}

void SafeFirebaseAuth::detach() { attach(nullptr); }

bool SafeFirebaseAuth::appAvailable() noexcept {
    try {
        const auto auth = attachedAuth();
        return auth && auth->hasInitializedApp();
    } catch (...) {
        return false;
    }
}

std::optional<cloud::AuthUser> SafeFirebaseAuth::currentUser() noexcept {
    try {
        const auto auth = attachedAuth();
        if (!auth || !auth->hasInitializedApp()) {
            return std::nullopt;
        }
        return auth->currentUser();
    } catch (...) {
        return std::nullopt;
    }
}

bool SafeFirebaseAuth::isSignedIn() noexcept { return currentUser().has_value(); }

bool SafeFirebaseAuth::isMember() noexcept {
    const auto user = currentUser();
    return user && !user->isAnonymous;
}

}  // namespace quorvel
