#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cos/filter_output.h"

namespace quorvel::pdf {

// LZWDecode: codes of 9 to 12 bits read most significant bit first, 256 clears the table, 257
// ends the data. With earlyChange 1 (the default) the code width grows one code early, with 0
// it grows when the table needs the wider code. A full table keeps its codes until the next
// clear. Data cut short ends where it stops. Fails with CosFormatException "invalid LZW code"
// for a code the table does not have yet and "LZW EarlyChange out of range: " + n for
// earlyChange other than 0 or 1.
std::vector<std::uint8_t> decodeLzw(std::span<const std::uint8_t> data, std::int64_t earlyChange = 1,
                                    std::size_t maxOutput = kMaxDecodedStreamBytes);

}  // namespace quorvel::pdf
