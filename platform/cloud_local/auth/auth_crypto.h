#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorvel::cloud_local {

inline constexpr std::size_t kSha256Bytes = 32;
using Sha256Digest = std::array<std::uint8_t, kSha256Bytes>;

// Cryptographically secure random bytes (OpenSSL's generator); throws std::runtime_error when
// the generator has no entropy.
void secureRandomBytes(std::span<std::uint8_t> out);

Sha256Digest sha256(std::string_view data);
Sha256Digest hmacSha256(std::span<const std::uint8_t> key, std::string_view data);

// Compares in time that depends only on the lengths, so that a forger learns nothing from how
// long a mismatch takes. Different lengths are unequal.
bool constantTimeEquals(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace quorvel::cloud_local
