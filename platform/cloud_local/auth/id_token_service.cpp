#include "cloud_local/auth/id_token_service.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <utility>

#include "cloud_local/auth/auth_crypto.h"
#include "text/base64.h"

namespace quorvel::cloud_local {

namespace {

constexpr std::string_view kAlgorithm = "HS256";
constexpr std::string_view kIssuerPrefix = "https://securetoken.google.com/";
// Claims of uids and e-mail addresses longer than this are not ours.
constexpr std::size_t kMaxClaimLength = 512;
// Seconds since the epoch; later than any real time stamp for millennia.
constexpr std::int64_t kMaxSeconds = std::int64_t{1} << 40;

std::int64_t secondsOf(WallClock::TimePoint time) {
    return std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
}

WallClock::TimePoint fromSeconds(std::int64_t seconds) {
    return WallClock::TimePoint(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::seconds(seconds)));
}

std::optional<nlohmann::json> decodeObject(std::string_view segment) {
    const auto bytes = text::decodeBase64Url(segment);
    if (!bytes) {
        return std::nullopt;
    }
    auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    return json;
}

std::optional<std::int64_t> seconds(const nlohmann::json& claims, const char* name) {
    const auto found = claims.find(name);
    if (found == claims.end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(kMaxSeconds)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(value);
    }
    const auto value = found->get<std::int64_t>();
    return value >= 0 && value <= kMaxSeconds ? std::optional<std::int64_t>(value) : std::nullopt;
}

std::optional<std::string> text(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    auto value = found->get<std::string>();
    if (value.empty() || value.size() > kMaxClaimLength) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

IdTokenService::IdTokenService(const AccountStore& accounts, const WallClock& clock, TokenKey key,
                               TokenSettings settings)
    : accounts_(accounts), clock_(clock), key_(std::move(key)), settings_(std::move(settings)) {}

std::string IdTokenService::issuer() const { return std::string(kIssuerPrefix) + settings_.projectId; }

cloud::IdToken IdTokenService::issue(const Account& account, WallClock::TimePoint authTime) const {
    const std::int64_t issuedAt = secondsOf(clock_.now());
    const std::int64_t expiresAt = issuedAt + settings_.lifetime.count();
    nlohmann::json claims = {
        {"iss", issuer()},
        {"aud", settings_.projectId},
        {"auth_time", secondsOf(authTime)},
        {"user_id", account.uid},
        {"sub", account.uid},
        {"iat", issuedAt},
        {"exp", expiresAt},
    };
    nlohmann::json identities = nlohmann::json::object();
    if (account.email) {
        claims["email"] = *account.email;
        claims["email_verified"] = account.emailVerified;
        identities["email"] = nlohmann::json::array({*account.email});
    }
    claims["firebase"] = {{"identities", identities}, {"sign_in_provider", account.provider}};
    const nlohmann::json header = {{"alg", kAlgorithm}, {"typ", "JWT"}};

    std::string token = text::encodeBase64Url(header.dump()) + "." + text::encodeBase64Url(claims.dump());
    const Sha256Digest signature = hmacSha256(key_.bytes(), token);
    token += "." + text::encodeBase64Url(signature);
    return cloud::IdToken{std::move(token), fromSeconds(issuedAt), fromSeconds(expiresAt), account.provider};
}

std::optional<RequestAuth> IdTokenService::verify(std::string_view token) const {
    if (token.empty() || token.size() > kMaxIdTokenLength) {
        return std::nullopt;
    }
    const std::size_t firstDot = token.find('.');
    const std::size_t secondDot = firstDot == std::string_view::npos ? firstDot : token.find('.', firstDot + 1);
    if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    // The signature first: nothing an outsider wrote gets parsed.
    const auto signature = text::decodeBase64Url(token.substr(secondDot + 1));
    if (!signature || !constantTimeEquals(*signature, hmacSha256(key_.bytes(), token.substr(0, secondDot)))) {
        return std::nullopt;
    }
    const auto header = decodeObject(token.substr(0, firstDot));
    const auto claims = decodeObject(token.substr(firstDot + 1, secondDot - firstDot - 1));
    if (!header || !claims) {
        return std::nullopt;
    }
    const auto algorithm = header->find("alg");
    if (algorithm == header->end() || !algorithm->is_string() || algorithm->get<std::string>() != kAlgorithm) {
        return std::nullopt;
    }
    if (text(*claims, "iss") != issuer() || text(*claims, "aud") != settings_.projectId) {
        return std::nullopt;
    }
    const auto uid = text(*claims, "sub");
    const auto issuedAt = seconds(*claims, "iat");
    const auto expiresAt = seconds(*claims, "exp");
    const auto authTime = seconds(*claims, "auth_time");
    if (!uid || text(*claims, "user_id") != uid || !issuedAt || !expiresAt || !authTime || *expiresAt <= *issuedAt) {
        return std::nullopt;
    }
    const std::int64_t now = secondsOf(clock_.now());
    const std::int64_t skew = settings_.clockSkew.count();
    if (now >= *expiresAt + skew || *issuedAt > now + skew || *authTime > *issuedAt + skew) {
        return std::nullopt;
    }
    const auto firebase = claims->find("firebase");
    if (firebase == claims->end() || !firebase->is_object()) {
        return std::nullopt;
    }
    const auto provider = text(*firebase, "sign_in_provider");
    if (!provider) {
        return std::nullopt;
    }

    const auto account = accounts_.findByUid(*uid);
    if (!account || account->disabled || account->provider != *provider ||
        *issuedAt < secondsOf(account->tokensValidAfter)) {
        return std::nullopt;
    }
    RequestAuth auth;
    auth.uid = *uid;
    auth.signInProvider = *provider;
    if (const auto email = claims->find("email"); email != claims->end()) {
        if (!email->is_string()) {
            return std::nullopt;
        }
        auth.email = email->get<std::string>();
    }
    if (const auto verified = claims->find("email_verified"); verified != claims->end()) {
        if (!verified->is_boolean()) {
            return std::nullopt;
        }
        auth.emailVerified = verified->get<bool>();
    }
    return auth;
}

}  // namespace quorvel::cloud_local
