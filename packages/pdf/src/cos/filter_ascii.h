#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cos/filter_output.h"

namespace quorvel::pdf {

// ASCIIHexDecode: pairs of hex digits, white space ignored, ">" ends the data (a missing ">"
// ends it too). An odd final digit counts as followed by 0. Other bytes fail with
// CosFormatException "invalid character in ASCIIHexDecode data".
std::vector<std::uint8_t> decodeAsciiHex(std::span<const std::uint8_t> data,
                                         std::size_t maxOutput = kMaxDecodedStreamBytes);

// ASCII85Decode: groups of five characters "!".."u" give four bytes, "z" between groups gives
// four zero bytes, white space is ignored, "~>" (or a lone "~") ends the data, an opening "<~"
// is skipped. A final group of n (2 to 4) characters gives n - 1 bytes.
std::vector<std::uint8_t> decodeAscii85(std::span<const std::uint8_t> data,
                                        std::size_t maxOutput = kMaxDecodedStreamBytes);

}  // namespace quorvel::pdf
