#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::text {

// Base64 in the two alphabets of RFC 4648: standard with '=' padding, and the URL-safe form
// without padding. Decoding is strict: nothing for a character outside
// the alphabet, wrong padding, an impossible length or non-zero leftover bits, so that every
// byte string has exactly one accepted text.
std::string encodeBase64(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

std::string encodeBase64Url(std::span<const std::uint8_t> bytes);
std::string encodeBase64Url(std::string_view bytes);
std::optional<std::vector<std::uint8_t>> decodeBase64Url(std::string_view text);

}  // namespace quorvel::text
