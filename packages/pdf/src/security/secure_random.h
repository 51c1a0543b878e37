#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace quorvel::pdf {

// Fills a buffer with random bytes. The handler takes one so tests can fix IVs.
using RandomFill = std::function<void(std::span<std::uint8_t>)>;

// Cryptographically secure bytes from OpenSSL's generator; throws PdfCryptoException when the
// generator fails.
void secureRandomFill(std::span<std::uint8_t> out);

}  // namespace quorvel::pdf
