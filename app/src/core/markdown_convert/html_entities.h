#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::markdown_convert {

// Longest named or numeric character reference read; longer ones stay as text.
inline constexpr std::size_t kMaxCharacterReferenceLength = 32;

// Appends `text` to `out` with its character references decoded: numeric ones (decimal and
// hexadecimal; invalid code points become U+FFFD) and the common named ones. A few legacy names
// (amp, lt, gt, quot, nbsp, copy, reg) are read without their ";" too, except inside an
// attribute value where the next character is a letter, digit or "=". Unknown references stay
// as written.
void appendDecodedText(std::string& out, std::string_view text, bool inAttribute);

}  // namespace quorvel::markdown_convert
