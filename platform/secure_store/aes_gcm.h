#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "secure_store/secret_bytes.h"

namespace quorvel::secure_store {

inline constexpr std::size_t kAesGcmKeyBytes = 32;
inline constexpr std::size_t kAesGcmNonceBytes = 12;
inline constexpr std::size_t kAesGcmTagBytes = 16;

// The crypto library refused to run (no random bytes, a failed cipher call). Never a wrong key
// or altered data: those make aesGcmOpen give nothing. The text never holds key or data bytes.
class CryptoFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// AES-256-GCM through OpenSSL: the ciphertext followed by the 16-byte tag, so the result is
// 16 bytes longer than `plain`. `associated` is authenticated but not stored. A key other than
// 32 bytes or a nonce other than 12 bytes throws std::invalid_argument.
std::vector<std::uint8_t> aesGcmSeal(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                                     std::span<const std::uint8_t> plain,
                                     std::span<const std::uint8_t> associated = {});

// The plain bytes of ciphertext + tag; nothing when `sealed` is shorter than the tag or the tag
// check fails (wrong key, nonce or associated data, altered bytes). Key and nonce sizes as above.
std::optional<SecretBytes> aesGcmOpen(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                                      std::span<const std::uint8_t> sealed,
                                      std::span<const std::uint8_t> associated = {});

// Fills `out` from the cryptographically secure random source; CryptoFailure when it cannot.
void fillRandom(std::span<std::uint8_t> out);

}  // namespace quorvel::secure_store
