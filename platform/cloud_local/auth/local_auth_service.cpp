#include "cloud_local/auth/local_auth_service.h"

#include <openssl/crypto.h>

#include <array>
#include <exception>
#include <type_traits>
#include <utility>

#include "cloud/cloud_error_codes.h"
#include "cloud_local/auth/auth_crypto.h"
#include "cloud_local/auth/auth_failures.h"
#include "text/base64.h"
#include "cloud_local/auth/credential_rules.h"
#include "cloud_local/auth/secret_text.h"

namespace quorvel::cloud_local {

namespace codes = cloud::codes;

namespace {

constexpr std::size_t kSessionSecretBytes = 32;

// A fresh session secret's hash; the secret itself is not kept anywhere.
std::string newSessionSecretHash() {
    std::array<std::uint8_t, kSessionSecretBytes> secret{};
    secureRandomBytes(secret);
    const Sha256Digest digest =
        sha256(std::string_view(reinterpret_cast<const char*>(secret.data()), secret.size()));
    OPENSSL_cleanse(secret.data(), secret.size());
    return text::encodeBase64Url(digest);
}

void requireAcceptablePassword(std::string_view password) {
    if (utf16Length(password) < kMinPasswordLength) {
        throw authFailure(codes::kWeakPassword);
    }
}

std::string requireWellFormedEmail(std::string_view email) {
    std::string normalized = normalizedEmail(email);
    if (!isWellFormedEmail(normalized)) {
        throw authFailure(codes::kInvalidEmail);
    }
    return normalized;
}

}  // namespace

LocalAuthService::LocalAuthService(Scheduler& scheduler, const WallClock& clock, AccountStore& accounts,
                                   const PasswordHasher& hasher, const IdTokenService& tokens,
                                   Reachability& reachability, SessionStore& sessions, LocalAuthSettings settings)
    : scheduler_(scheduler),
      clock_(clock),
      accounts_(accounts),
      hasher_(hasher),
      tokens_(tokens),
      reachability_(reachability),
      sessions_(sessions),
      settings_(settings) {
    restoreSession();
}

LocalAuthService::~LocalAuthService() = default;

template <class T, class Work>
Future<T> LocalAuthService::run(bool needsNetwork, Work work) {
    auto promise = std::make_shared<Promise<T>>(scheduler_);
    Future<T> future = promise->future();
    std::weak_ptr<int> alive = alive_;
    scheduler_.post([this, alive, promise, needsNetwork, work = std::move(work)]() mutable {
        if (alive.expired()) {
            return;  // the promise breaks when this callback is dropped
        }
        try {
            if (needsNetwork && reachability_.unreachable()) {
                throw authFailure(codes::kNetworkRequestFailed);
            }
            if constexpr (std::is_void_v<T>) {
                work();
                promise->setValue();
            } else {
                promise->setValue(work());
            }
        } catch (...) {
            promise->setException(std::current_exception());
        }
    });
    return future;
}

void LocalAuthService::restoreSession() {
    const auto stored = sessions_.load();
    if (!stored) {
        return;
    }
    const auto account = accounts_.findByUid(stored->uid);
    if (!account || account->disabled || stored->issuedAt < account->tokensValidAfter) {
        sessions_.clear();
        return;
    }
    session_ = Session{account->toAuthUser(), account->provider, stored->authTime, stored->issuedAt};
}

void LocalAuthService::startSession(const Account& account, WallClock::TimePoint authTime) {
    const WallClock::TimePoint now = clock_.now();
    sessions_.save(StoredSession{account.uid, newSessionSecretHash(), authTime, now});
    session_ = Session{account.toAuthUser(), account.provider, authTime, now};
    cachedToken_.reset();
    announce();
}

void LocalAuthService::endSession() {
    if (!session_) {
        return;
    }
    sessions_.clear();
    session_.reset();
    cachedToken_.reset();
    announce();
}

void LocalAuthService::announce() {
    const std::optional<cloud::AuthUser> user = currentUser();
    for (auto it = stateListeners_.begin(); it != stateListeners_.end();) {
        StateListener& listener = it->second;
        if (listener.primed && !listener.controller.hasListeners()) {
            it = stateListeners_.erase(it);  // nobody listens any more: the stream ends
            continue;
        }
        if (listener.primed) {
            listener.controller.add(user);
        }
        ++it;
    }
}

Account LocalAuthService::requireLiveAccount() {
    const auto account = accounts_.findByUid(session_->user.uid);
    if (!account) {
        endSession();
        throw authFailure(codes::kUserNotFound);
    }
    if (account->disabled) {
        endSession();
        throw authFailure(codes::kUserDisabled);
    }
    if (session_->issuedAt < account->tokensValidAfter) {
        endSession();
        throw authFailure(kUserTokenExpired);
    }
    return *account;
}

std::optional<cloud::AuthUser> LocalAuthService::currentUser() const {
    if (!session_) {
        return std::nullopt;
    }
    return session_->user;
}

Future<cloud::AuthUser> LocalAuthService::signUpWithEmail(const std::string& email, const std::string& password) {
    auto secret = std::make_shared<SecretText>(password);
    return run<cloud::AuthUser>(true, [this, email, secret] {
        const std::string normalized = requireWellFormedEmail(email);
        requireAcceptablePassword(secret->view());
        if (accounts_.findByEmail(normalized)) {
            throw authFailure(codes::kEmailAlreadyInUse);
        }
        std::string hash = hasher_.hash(secret->view());
        secret->clear();
        const WallClock::TimePoint now = clock_.now();
        const Account account = accounts_.createPasswordAccount(normalized, std::move(hash), now);
        startSession(account, now);
        return account.toAuthUser();
    });
}

Future<cloud::AuthUser> LocalAuthService::signInWithEmail(const std::string& email, const std::string& password) {
    auto secret = std::make_shared<SecretText>(password);
    return run<cloud::AuthUser>(true, [this, email, secret] {
        const std::string normalized = requireWellFormedEmail(email);
        auto account = accounts_.findByEmail(normalized);
        if (!account) {
            throw authFailure(codes::kUserNotFound);
        }
        const WallClock::TimePoint now = clock_.now();
        const bool windowOpen = now < account->failureWindowStart + settings_.failureWindow;
        if (windowOpen && account->failedSignIns > settings_.maxFailedSignIns) {
            throw authFailure(codes::kTooManyRequests);
        }
        if (!hasher_.verify(secret->view(), account->passwordHash)) {
            const std::int64_t failures = accounts_.recordFailedSignIn(account->uid, now, settings_.failureWindow);
            throw authFailure(failures > settings_.maxFailedSignIns ? codes::kTooManyRequests : codes::kWrongPassword);
        }
        if (account->disabled) {
            throw authFailure(codes::kUserDisabled);
        }
        if (hasher_.needsRehash(account->passwordHash)) {
            accounts_.replacePasswordHash(account->uid, hasher_.hash(secret->view()));
        }
        secret->clear();
        accounts_.recordSignIn(account->uid, now);
        account->lastSignInAt = now;
        startSession(*account, now);
        return account->toAuthUser();
    });
}

Future<cloud::AuthUser> LocalAuthService::signInAsGuest() {
    return run<cloud::AuthUser>(true, [this] {
        if (session_ && session_->user.isAnonymous) {
            return session_->user;
        }
        const WallClock::TimePoint now = clock_.now();
        const Account account = accounts_.createAnonymousAccount(now);
        startSession(account, now);
        return account.toAuthUser();
    });
}

Future<void> LocalAuthService::signOut() {
    return run<void>(false, [this] { endSession(); });
}

Future<void> LocalAuthService::changePassword(const std::string& newPassword) {
    auto secret = std::make_shared<SecretText>(newPassword);
    return run<void>(true, [this, secret] {
        if (!session_) {
            throw authFailure(codes::kNoCurrentUser);
        }
        if (session_->user.isAnonymous) {
            throw authFailure(codes::kOperationNotAllowed);
        }
        const Account account = requireLiveAccount();
        const WallClock::TimePoint now = clock_.now();
        if (now - session_->authTime > settings_.recentLogin) {
            throw authFailure(codes::kRequiresRecentLogin);
        }
        requireAcceptablePassword(secret->view());
        accounts_.changePasswordHash(account.uid, hasher_.hash(secret->view()), now);
        secret->clear();
        // This client stays signed in on a credential issued now; every older token and every
        // other client's session of the account is revoked.
        session_->issuedAt = now;
        sessions_.save(StoredSession{account.uid, newSessionSecretHash(), session_->authTime, now});
        cachedToken_.reset();
    });
}

Stream<std::optional<cloud::AuthUser>> LocalAuthService::authStateChanges() {
    const std::uint64_t id = nextListenerId_++;
    const auto it =
        stateListeners_.emplace(id, StateListener{StreamController<std::optional<cloud::AuthUser>>(scheduler_)}).first;
    Stream<std::optional<cloud::AuthUser>> stream = it->second.controller.stream();
    std::weak_ptr<int> alive = alive_;
    // Posted, so that the caller's listen() right after this call sees the first event.
    scheduler_.post([this, alive, id] {
        if (alive.expired()) {
            return;
        }
        const auto found = stateListeners_.find(id);
        if (found != stateListeners_.end() && !found->second.primed) {
            found->second.primed = true;
            found->second.controller.add(currentUser());
        }
    });
    return stream;
}

Future<cloud::IdToken> LocalAuthService::idToken(bool forceRefresh) {
    return run<cloud::IdToken>(true, [this, forceRefresh] {
        if (!session_) {
            throw authFailure(codes::kNoCurrentUser);
        }
        const WallClock::TimePoint now = clock_.now();
        if (!forceRefresh && cachedToken_ && now < cachedToken_->expiresAt - settings_.tokenRefreshMargin) {
            return *cachedToken_;
        }
        const Account account = requireLiveAccount();
        cachedToken_ = tokens_.issue(account, session_->authTime);
        return *cachedToken_;
    });
}

Caller LocalAuthService::caller() const {
    if (!session_) {
        return Caller::nobody();
    }
    RequestAuth auth;
    auth.uid = session_->user.uid;
    auth.email = session_->user.email;
    auth.emailVerified = session_->user.emailVerified;
    auth.signInProvider = session_->provider;
    return Caller::user(std::move(auth));
}

}  // namespace quorvel::cloud_local
