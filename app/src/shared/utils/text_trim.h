#pragma once

#include <string_view>

namespace quorvel {

// The UTF-8 text without leading and trailing white space (text::isUnicodeWhiteSpace: Unicode
// White_Space plus the byte order mark). Malformed bytes are never white space, so they stay.
std::string_view trimWhiteSpace(std::string_view text);

}  // namespace quorvel
