#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorvel::zip {

// The UTF-8 text of bytes in code page 437 (ZIP names stored without the UTF-8 flag). Bytes below
// 0x80 keep their code, control codes included; the upper half maps to the IBM PC characters.
std::string decodeCp437(std::span<const std::uint8_t> bytes);
std::string decodeCp437(std::string_view bytes);

}  // namespace quorvel::zip
