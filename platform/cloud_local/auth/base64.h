#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::cloud_local {

// Base64 in its two alphabets: standard with '=' padding (stored password hashes) and the URL
// form without padding (token segments). Decoding is strict: nothing for a character outside
// the alphabet, wrong padding, an impossible length or non-zero leftover bits, so that every
// byte string has exactly one accepted text.
std::string base64Encode(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

std::string base64UrlEncode(std::span<const std::uint8_t> bytes);
std::string base64UrlEncode(std::string_view bytes);
std::optional<std::vector<std::uint8_t>> base64UrlDecode(std::string_view text);

}  // namespace quorvel::cloud_local
