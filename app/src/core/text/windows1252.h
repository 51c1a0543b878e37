#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorvel::text {

// Decodes single bytes in the Windows-1252 code page as the WHATWG Encoding Standard's
// index has it: 0x80 to 0x9F are the euro sign, typographic quotes, dashes and the like,
// and the five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand
// for the C1 control of the same number; every other byte is the code point of the same
// number. Never fails. The result is UTF-8.
std::string decodeWindows1252(std::span<const std::uint8_t> bytes);
std::string decodeWindows1252(std::string_view bytes);

// The code point one byte decodes to.
char32_t windows1252CodePoint(std::uint8_t byte);

}  // namespace quorvel::text
