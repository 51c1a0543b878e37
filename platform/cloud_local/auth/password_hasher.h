#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::cloud_local {

// The cost of scrypt: N (CPU and memory, a power of two), r (block size) and p (parallelism).
// Memory is about 128 * r * N bytes.
struct ScryptParameters {
    std::uint64_t n = 0;
    std::uint32_t r = 0;
    std::uint32_t p = 0;

    // N = 2^15, r = 8, p = 1: 32 MiB per hash.
    static constexpr ScryptParameters production() { return {std::uint64_t{1} << 15, 8, 1}; }
    // Fast enough for unit tests that hash many passwords; never for real accounts.
    static constexpr ScryptParameters cheapForTests() { return {16, 1, 1}; }

    friend bool operator==(const ScryptParameters&, const ScryptParameters&) = default;
};

// Limits on parameters: a tampered stored hash must not make verification take gigabytes or
// minutes, so anything beyond them is refused rather than computed.
inline constexpr std::uint64_t kMaxScryptN = std::uint64_t{1} << 20;
inline constexpr std::uint32_t kMaxScryptR = 32;
inline constexpr std::uint32_t kMaxScryptP = 16;
inline constexpr std::uint64_t kMaxScryptMemoryBytes = std::uint64_t{256} << 20;
inline constexpr std::uint64_t kMaxScryptWork = std::uint64_t{1} << 24;  // N * r * p

// Whether `parameters` lie within the limits above (N a power of two, at least 2).
bool areAcceptableScryptParameters(const ScryptParameters& parameters);

// Salted, memory-hard password hashes in one self-describing text:
//   scrypt$<N>$<r>$<p>$<salt, base64>$<hash, base64>
// The parameters travel with each hash, so a stored hash stays verifiable after the settings
// change; needsRehash() tells when one was made with other settings.
class PasswordHasher {
public:
    static constexpr std::size_t kSaltBytes = 16;
    static constexpr std::size_t kHashBytes = 32;
    static constexpr std::string_view kScheme = "scrypt";

    // Throws std::invalid_argument for parameters outside the limits.
    explicit PasswordHasher(ScryptParameters parameters = ScryptParameters::production());

    const ScryptParameters& parameters() const { return parameters_; }

    // A fresh random salt each time.
    std::string hash(std::string_view password) const;
    // False for a wrong password and for a stored text that is malformed or asks for parameters
    // outside the limits. The comparison takes the same time wherever the hashes differ.
    bool verify(std::string_view password, std::string_view stored) const;
    // True when `stored` was made with other parameters (or is not a hash this class reads).
    bool needsRehash(std::string_view stored) const;

    // The parameters a stored text names, when it is well formed and within the limits.
    static std::optional<ScryptParameters> parametersOf(std::string_view stored);

private:
    ScryptParameters parameters_;
};

}  // namespace quorvel::cloud_local
