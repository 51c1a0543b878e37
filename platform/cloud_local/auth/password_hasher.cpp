#include "cloud_local/auth/password_hasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <charconv>
#include <stdexcept>
#include <vector>

#include "cloud_local/auth/auth_crypto.h"
#include "text/base64.h"

namespace quorvel::cloud_local {

namespace {

constexpr std::size_t kMinStoredSaltBytes = 8;
constexpr std::size_t kMaxStoredSaltBytes = 64;
constexpr std::size_t kMinStoredHashBytes = 16;
constexpr std::size_t kMaxStoredHashBytes = 64;
// Longer than any stored hash this class writes or reads; longer texts are not even split.
constexpr std::size_t kMaxStoredLength = 256;

struct ParsedHash {
    ScryptParameters parameters;
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> hash;
};

// Plain decimal: digits only, no sign, no leading zero.
template <class Int>
std::optional<Int> parseDecimal(std::string_view text) {
    if (text.empty() || (text.size() > 1 && text.front() == '0')) {
        return std::nullopt;
    }
    Int value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<ParsedHash> parse(std::string_view stored) {
    if (stored.size() > kMaxStoredLength) {
        return std::nullopt;
    }
    std::array<std::string_view, 6> fields;
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dollar = stored.find('$', start);
        if (count == fields.size()) {
            return std::nullopt;
        }
        fields[count++] = stored.substr(start, dollar == std::string_view::npos ? stored.npos : dollar - start);
        if (dollar == std::string_view::npos) {
            break;
        }
        start = dollar + 1;
    }
    if (count != fields.size() || fields[0] != PasswordHasher::kScheme) {
        return std::nullopt;
    }
    const auto n = parseDecimal<std::uint64_t>(fields[1]);
    const auto r = parseDecimal<std::uint32_t>(fields[2]);
    const auto p = parseDecimal<std::uint32_t>(fields[3]);
    if (!n || !r || !p) {
        return std::nullopt;
    }
    ParsedHash parsed{ScryptParameters{*n, *r, *p}, {}, {}};
    if (!areAcceptableScryptParameters(parsed.parameters)) {
        return std::nullopt;
    }
    auto salt = text::decodeBase64(fields[4]);
    auto hash = text::decodeBase64(fields[5]);
    if (!salt || !hash || salt->size() < kMinStoredSaltBytes || salt->size() > kMaxStoredSaltBytes ||
        hash->size() < kMinStoredHashBytes || hash->size() > kMaxStoredHashBytes) {
        return std::nullopt;
    }
    parsed.salt = std::move(*salt);
    parsed.hash = std::move(*hash);
    return parsed;
}

std::uint64_t memoryNeeded(const ScryptParameters& parameters) {
    // OpenSSL's own accounting: the p blocks of 128 * r bytes plus the N + 2 blocks of V.
    return std::uint64_t{128} * parameters.r * (parameters.n + 2 + parameters.p);
}

void derive(std::string_view password, std::span<const std::uint8_t> salt, const ScryptParameters& parameters,
            std::span<std::uint8_t> out) {
    if (EVP_PBE_scrypt(password.data(), password.size(), salt.data(), salt.size(), parameters.n, parameters.r,
                       parameters.p, memoryNeeded(parameters), out.data(), out.size()) != 1) {
        throw std::runtime_error("scrypt failed");
    }
}

}  // namespace

bool areAcceptableScryptParameters(const ScryptParameters& parameters) {
    const auto& [n, r, p] = parameters;
    if (n < 2 || n > kMaxScryptN || (n & (n - 1)) != 0 || r < 1 || r > kMaxScryptR || p < 1 || p > kMaxScryptP) {
        return false;
    }
    // The factors are bounded above, so these products cannot overflow.
    return std::uint64_t{128} * r * n <= kMaxScryptMemoryBytes && n * r * p <= kMaxScryptWork;
}

PasswordHasher::PasswordHasher(ScryptParameters parameters) : parameters_(parameters) {
    if (!areAcceptableScryptParameters(parameters_)) {
        throw std::invalid_argument("scrypt parameters outside the accepted limits");
    }
}

std::string PasswordHasher::hash(std::string_view password) const {
    std::array<std::uint8_t, kSaltBytes> salt{};
    secureRandomBytes(salt);
    std::array<std::uint8_t, kHashBytes> derived{};
    derive(password, salt, parameters_, derived);
    std::string text = std::string(kScheme) + "$" + std::to_string(parameters_.n) + "$" +
                       std::to_string(parameters_.r) + "$" + std::to_string(parameters_.p) + "$" +
                       text::encodeBase64(salt) + "$" + text::encodeBase64(derived);
    OPENSSL_cleanse(derived.data(), derived.size());
    return text;
}

bool PasswordHasher::verify(std::string_view password, std::string_view stored) const {
    const auto parsed = parse(stored);
    if (!parsed) {
        return false;
    }
    std::vector<std::uint8_t> derived(parsed->hash.size());
    derive(password, parsed->salt, parsed->parameters, derived);
    const bool equal = constantTimeEquals(derived, parsed->hash);
    OPENSSL_cleanse(derived.data(), derived.size());
    return equal;
}

bool PasswordHasher::needsRehash(std::string_view stored) const {
    const auto parameters = parametersOf(stored);
    return !parameters || *parameters != parameters_;
}

std::optional<ScryptParameters> PasswordHasher::parametersOf(std::string_view stored) {
    const auto parsed = parse(stored);
    if (!parsed) {
        return std::nullopt;
    }
    return parsed->parameters;
}

}  // namespace quorvel::cloud_local
