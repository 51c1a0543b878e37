#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cloud_local/core/email_address.h"

namespace quorvel::cloud_local {

// The shortest password the service accepts, in characters (UTF-16 code units).
inline constexpr std::size_t kMinPasswordLength = 6;
// Limits of an e-mail address: the whole address, and its part before the '@'.
inline constexpr std::size_t kMaxEmailLength = 254;
inline constexpr std::size_t kMaxEmailLocalPartLength = 64;

// Whether a normalised address is well formed: "local@domain" with a non-empty local part of
// printable characters that neither starts nor ends with a dot nor holds two in a row, and a
// domain of at least two dot-separated labels of letters, digits and hyphens (not at a label's
// ends). Bytes of non-ASCII characters are allowed in both parts.
bool isWellFormedEmail(std::string_view email);

// The length of UTF-8 text in UTF-16 code units; a malformed byte counts as one unit.
std::size_t utf16Length(std::string_view text);

}  // namespace quorvel::cloud_local
