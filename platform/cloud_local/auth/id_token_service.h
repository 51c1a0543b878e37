#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/auth_port.h"
#include "cloud_local/auth/account_store.h"
#include "cloud_local/auth/token_key.h"
#include "cloud_local/core/id_token_verifier.h"
#include "core/async/scheduler.h"

namespace quorvel::cloud_local {

struct TokenSettings {
    // The project the tokens are issued for: their audience, and part of their issuer.
    std::string projectId = "quorvel-local";
    std::chrono::seconds lifetime = std::chrono::hours(1);
    // How far a token's times may lie off the clock (issued "in the future", expired "just now")
    // and still be accepted.
    std::chrono::seconds clockSkew = std::chrono::seconds(30);
};

// Longer texts are refused before any decoding; real tokens are under 2 KiB.
inline constexpr std::size_t kMaxIdTokenLength = 8 * 1024;

// ID tokens as compact JWS, HS256 only: base64url(header).base64url(claims).base64url(HMAC).
// The claims are the hosted service's: iss, aud, sub and user_id (the uid), email,
// email_verified, auth_time, iat, exp, firebase.sign_in_provider.
//
// verify() accepts a token only when it is well formed, names HS256, carries the right
// signature (compared in constant time, before anything else of it is parsed), has not expired
// by the wall clock, was issued for this project, and its account still exists, is not disabled
// and has not revoked it (tokens issued before the account's tokensValidAfter second). Any text
// at all may be passed in; the worst it gets is nothing.
class IdTokenService final : public IdTokenVerifier {
public:
    IdTokenService(const AccountStore& accounts, const WallClock& clock, TokenKey key, TokenSettings settings = {});

    // A token for `account` issued now; `authTime` is when the user last proved who they are.
    cloud::IdToken issue(const Account& account, WallClock::TimePoint authTime) const;

    std::optional<RequestAuth> verify(std::string_view token) const override;

    std::string issuer() const;
    const TokenSettings& settings() const { return settings_; }

private:
    const AccountStore& accounts_;
    const WallClock& clock_;
    TokenKey key_;
    TokenSettings settings_;
};

}  // namespace quorvel::cloud_local
