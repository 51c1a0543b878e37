#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::documents {

// Little-endian numbers of compound files; 0 when the number would run past the end.
std::uint32_t ole2U16(std::string_view bytes, std::size_t offset);
std::uint32_t ole2U32(std::string_view bytes, std::size_t offset);

// One byte as a character: 0x80 to 0x9F by the Windows-1252 table (its five undefined positions,
// like every other byte, become the character with the same code).
char16_t windows1252Unit(std::uint8_t byte);
void appendWindows1252(std::u16string& out, std::string_view bytes);

}  // namespace quorvel::documents
