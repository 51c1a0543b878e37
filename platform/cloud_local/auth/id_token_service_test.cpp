#include "cloud_local/auth/id_token_service.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "cloud_local/auth/auth_crypto.h"
#include "cloud_local/auth/auth_test_support.h"
#include "text/base64.h"

namespace quorvel::cloud_local {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

constexpr std::array<std::uint8_t, TokenKey::kBytes> kKeyBytes = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                                   12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                                                   23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

std::vector<std::string> segments(const std::string& token) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = token.find('.', start);
        out.push_back(token.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) {
            return out;
        }
        start = dot + 1;
    }
}

json decodeSegment(const std::string& segment) {
    const auto bytes = text::decodeBase64Url(segment);
    return json::parse(bytes->begin(), bytes->end());
}

// A token with any header and claims, signed with `key` the way the service signs.
std::string signToken(const std::string& header, const std::string& claims,
                      std::span<const std::uint8_t> key = kKeyBytes) {
    const std::string input = text::encodeBase64Url(header) + "." + text::encodeBase64Url(claims);
    return input + "." + text::encodeBase64Url(hmacSha256(key, input));
}

class IdTokenServiceTest : public ::testing::Test {
protected:
    IdTokenServiceTest() {
        account_ = accounts_.createPasswordAccount("ada@example.com", "h", clock_.now());
    }

    cloud::IdToken issue() { return tokens_.issue(*accounts_.findByUid(account_.uid), authTime_); }

    json claimsOf(const std::string& token) { return decodeSegment(segments(token).at(1)); }

    // The claims of a fresh token, for tests that re-sign altered copies.
    json validClaims() { return claimsOf(issue().token); }

    testing::SettableWallClock clock_;
    SqliteDatabase db_{std::string(SqliteDatabase::kInMemory)};
    AccountStore accounts_{db_};
    IdTokenService tokens_{accounts_, clock_, TokenKey::fromBytes(kKeyBytes)};
    Account account_;
    WallClock::TimePoint authTime_ = testing::SchedulerWallClock::kStart - 2min;
};

TEST_F(IdTokenServiceTest, IssuedTokensCarryTheHostedClaimsAndVerify) {
    clock_.advance(1500ms);  // tokens count whole seconds
    const cloud::IdToken token = issue();
    const auto parts = segments(token.token);
    ASSERT_EQ(parts.size(), 3U);
    EXPECT_EQ(decodeSegment(parts[0]), (json{{"alg", "HS256"}, {"typ", "JWT"}}));

    const json claims = decodeSegment(parts[1]);
    const std::int64_t now = std::chrono::floor<std::chrono::seconds>(clock_.now().time_since_epoch()).count();
    EXPECT_EQ(claims["iss"], "https://securetoken.google.com/quorvel-local");
    EXPECT_EQ(claims["aud"], "quorvel-local");
    EXPECT_EQ(claims["sub"], account_.uid);
    EXPECT_EQ(claims["user_id"], account_.uid);
    EXPECT_EQ(claims["email"], "ada@example.com");
    EXPECT_EQ(claims["email_verified"], false);
    EXPECT_EQ(claims["iat"], now);
    EXPECT_EQ(claims["exp"], now + 3600);
    EXPECT_EQ(claims["auth_time"], now - 121);
    EXPECT_EQ(claims["firebase"]["sign_in_provider"], "password");

    EXPECT_EQ(token.signInProvider, "password");
    EXPECT_EQ(token.expiresAt - token.issuedAt, 1h);
    EXPECT_EQ(token.issuedAt.time_since_epoch(), std::chrono::seconds(now));

    const auto auth = tokens_.verify(token.token);
    ASSERT_TRUE(auth.has_value());
    EXPECT_EQ(*auth, (RequestAuth{account_.uid, "ada@example.com", false, "password"}));
}

TEST_F(IdTokenServiceTest, GuestTokensHaveNoEmail) {
    const Account guest = accounts_.createAnonymousAccount(clock_.now());
    const cloud::IdToken token = tokens_.issue(guest, clock_.now());
    EXPECT_FALSE(claimsOf(token.token).contains("email"));
    const auto auth = tokens_.verify(token.token);
    ASSERT_TRUE(auth.has_value());
    EXPECT_TRUE(auth->isAnonymous());
    EXPECT_FALSE(auth->email.has_value());
}

TEST_F(IdTokenServiceTest, ExpiresByTheWallClockWithASmallSkewAllowance) {
    const std::string token = issue().token;
    clock_.advance(59min);
    EXPECT_TRUE(tokens_.verify(token).has_value());
    clock_.advance(1min + 29s);
    EXPECT_TRUE(tokens_.verify(token).has_value()) << "within the skew allowance";
    clock_.advance(1s);
    EXPECT_FALSE(tokens_.verify(token).has_value());
}

TEST_F(IdTokenServiceTest, RefusesTokensFromTheFuture) {
    clock_.advance(10min);
    const std::string token = issue().token;
    clock_.advance(-10min);
    EXPECT_FALSE(tokens_.verify(token).has_value());
    clock_.advance(10min - 30s);
    EXPECT_TRUE(tokens_.verify(token).has_value()) << "within the skew allowance";
}

TEST_F(IdTokenServiceTest, RefusesForgedSignatures) {
    const std::string token = issue().token;
    const auto parts = segments(token);
    std::string flipped = token;
    flipped.back() = flipped.back() == 'A' ? 'Q' : 'A';

    json otherClaims = claimsOf(token);
    const Account other = accounts_.createPasswordAccount("eve@example.com", "h", clock_.now());
    otherClaims["sub"] = other.uid;
    otherClaims["user_id"] = other.uid;

    std::array<std::uint8_t, TokenKey::kBytes> otherKey = kKeyBytes;
    otherKey[0] ^= 1;

    struct Row {
        const char* name;
        std::string token;
    };
    const std::vector<Row> rows = {
        {"signature changed", flipped},
        {"signature dropped", parts[0] + "." + parts[1] + "."},
        {"claims swapped under the old signature",
         parts[0] + "." + text::encodeBase64Url(otherClaims.dump()) + "." + parts[2]},
        {"signed with another key", signToken(decodeSegment(parts[0]).dump(), otherClaims.dump(), otherKey)},
        {"signature padded", token + "="},
        {"signature of the wrong length", parts[0] + "." + parts[1] + "." + parts[2].substr(0, 40)},
    };
    for (const Row& row : rows) {
        EXPECT_FALSE(tokens_.verify(row.token).has_value()) << row.name;
    }
    EXPECT_TRUE(tokens_.verify(signToken(R"({"alg":"HS256"})", otherClaims.dump())).has_value())
        << "the same claims signed with the right key are fine";
}

TEST_F(IdTokenServiceTest, AcceptsOnlyHs256) {
    const std::string claims = validClaims().dump();
    const std::string unsignedNone =
        text::encodeBase64Url(R"({"alg":"none","typ":"JWT"})") + "." + text::encodeBase64Url(claims) + ".";
    EXPECT_FALSE(tokens_.verify(unsignedNone).has_value());
    // Even signed with the right key, a header naming another algorithm is refused.
    for (const char* header : {R"({"alg":"none"})", R"({"alg":"HS512"})", R"({"alg":"hs256"})", R"({"typ":"JWT"})",
                               R"({"alg":["HS256"]})", R"(["HS256"])"}) {
        EXPECT_FALSE(tokens_.verify(signToken(header, claims)).has_value()) << header;
    }
}

TEST_F(IdTokenServiceTest, RefusesClaimsThatDoNotFit) {
    struct Row {
        const char* name;
        std::function<void(json&)> change;
    };
    const std::vector<Row> rows = {
        {"other audience", [](json& c) { c["aud"] = "another-project"; }},
        {"other issuer", [](json& c) { c["iss"] = "https://example.com/quorvel-local"; }},
        {"no subject", [](json& c) { c.erase("sub"); }},
        {"user_id differs from sub", [](json& c) { c["user_id"] = "someone-else"; }},
        {"unknown account", [](json& c) { c["sub"] = c["user_id"] = "NoSuchAccount0000000000000000"; }},
        {"iat as text", [](json& c) { c["iat"] = std::to_string(c["iat"].get<std::int64_t>()); }},
        {"exp as fraction", [](json& c) { c["exp"] = c["exp"].get<double>() + 0.5; }},
        {"negative exp", [](json& c) { c["exp"] = -1; }},
        {"huge exp", [](json& c) { c["exp"] = std::uint64_t{1} << 63; }},
        {"exp before iat", [](json& c) { c["exp"] = c["iat"].get<std::int64_t>() - 1; }},
        {"auth_time after iat", [](json& c) { c["auth_time"] = c["iat"].get<std::int64_t>() + 3600; }},
        {"no provider", [](json& c) { c["firebase"].erase("sign_in_provider"); }},
        {"provider of another kind", [](json& c) { c["firebase"]["sign_in_provider"] = "anonymous"; }},
        {"firebase not an object", [](json& c) { c["firebase"] = "password"; }},
        {"email not text", [](json& c) { c["email"] = 42; }},
        {"email_verified not a flag", [](json& c) { c["email_verified"] = "true"; }},
    };
    for (const Row& row : rows) {
        json claims = validClaims();
        row.change(claims);
        EXPECT_FALSE(tokens_.verify(signToken(R"({"alg":"HS256"})", claims.dump())).has_value()) << row.name;
    }
}

TEST_F(IdTokenServiceTest, RefusesMalformedText) {
    const std::string valid = issue().token;
    const std::vector<std::string> rows = {
        "",
        ".",
        "..",
        "abc",
        "a.b",
        "a.b.c",
        valid + ".x",
        valid + " ",
        std::string(kMaxIdTokenLength + 1, 'A'),
        signToken("not json", validClaims().dump()),
        signToken(R"({"alg":"HS256"})", "not json"),
        signToken(R"({"alg":"HS256"})", "[1,2,3]"),
        signToken(R"({"alg":"HS256"})", std::string(3000, '[')),
        signToken(R"({"alg":"HS256"})", ""),
        std::string("\0.\0.\0", 5),
    };
    for (const std::string& token : rows) {
        EXPECT_FALSE(tokens_.verify(token).has_value()) << token.substr(0, 60);
    }
}

TEST_F(IdTokenServiceTest, FollowsTheAccountState) {
    const std::string token = issue().token;
    accounts_.setDisabled(account_.uid, true);
    EXPECT_FALSE(tokens_.verify(token).has_value());
    accounts_.setDisabled(account_.uid, false);
    EXPECT_TRUE(tokens_.verify(token).has_value());

    accounts_.deleteAccount(account_.uid);
    EXPECT_FALSE(tokens_.verify(token).has_value());
}

TEST_F(IdTokenServiceTest, PasswordChangeRevokesEarlierTokens) {
    const std::string before = issue().token;
    clock_.advance(10s);
    accounts_.changePasswordHash(account_.uid, "new", clock_.now());
    EXPECT_FALSE(tokens_.verify(before).has_value());
    const std::string after = issue().token;
    EXPECT_TRUE(tokens_.verify(after).has_value());
}

}  // namespace
}  // namespace quorvel::cloud_local
