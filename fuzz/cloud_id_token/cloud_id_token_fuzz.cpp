// Arbitrary bytes as an ID token, twice: as the bearer text itself, and (split at the first
// line feed into a header and claims) signed with the server's key, so that hostile JSON gets
// past the signature check too. Neither may crash; a token is only accepted for the one
// account that exists, and only when it names HS256.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "cloud_local/auth/account_store.h"
#include "cloud_local/auth/auth_crypto.h"
#include "text/base64.h"
#include "cloud_local/auth/id_token_service.h"

namespace {

using namespace quorvel;
using namespace quorvel::cloud_local;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// 2024-01-01T00:00:00Z, so that seed tokens issued for that second stay valid.
class FixedClock final : public WallClock {
public:
    TimePoint now() const override { return TimePoint(std::chrono::seconds(1'704'067'200)); }
};

// Always the same bytes: the one account gets the same uid on every run ("BBBB...").
class FixedRandom final : public cloud::RandomSource {
public:
    void fill(std::span<std::uint8_t> out) override {
        for (auto& byte : out) {
            byte = 1;
        }
    }
};

constexpr std::array<std::uint8_t, TokenKey::kBytes> kKey = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
                                                             7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};

struct Server {
    FixedClock clock;
    FixedRandom random;
    SqliteDatabase db{std::string(SqliteDatabase::kInMemory)};
    AccountStore accounts{db, random};
    IdTokenService tokens{accounts, clock, TokenKey::fromBytes(kKey)};
    std::string uid;

    Server() { uid = accounts.createPasswordAccount("fuzz@example.com", "h", clock.now()).uid; }
};

Server& server() {
    static Server instance;
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Server& s = server();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto auth = s.tokens.verify(text)) {
        check(auth->uid == s.uid);
    }

    const std::size_t split = text.find('\n');
    if (split != std::string_view::npos) {
        const std::string input =
            text::encodeBase64Url(text.substr(0, split)) + "." + text::encodeBase64Url(text.substr(split + 1));
        const std::string token = input + "." + text::encodeBase64Url(hmacSha256(kKey, input));
        if (const auto auth = s.tokens.verify(token)) {
            check(auth->uid == s.uid);
            check(text.substr(0, split).find("HS256") != std::string_view::npos);
        }
    }
    return 0;
}
