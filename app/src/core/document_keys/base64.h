#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The two alphabets of RFC 4648: section 4 ("+", "/") and section 5, URL-safe ("-", "_").
enum class Base64Alphabet { standard, urlSafe };

// Standard alphabet with "=" padding: the form of the stored and issued document keys.
std::string encodeBase64(std::span<const std::uint8_t> bytes);
// URL-safe alphabet without padding: the form of the parts of a sealed text and of blind tokens.
std::string encodeBase64UrlUnpadded(std::span<const std::uint8_t> bytes);

// Strict decoding of padded text: a length that is a multiple of 4, only the alphabet's
// characters, "=" only as the last one or two characters. Nothing for any other text.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text,
                                                      Base64Alphabet alphabet = Base64Alphabet::standard);

}  // namespace quorvel
