#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cos/filter_output.h"

namespace quorvel::pdf {

// RunLengthDecode: a length byte 0-127 copies the next length + 1 bytes, 129-255 repeats the next
// byte 257 - length times, 128 ends the data. Data cut short ends where it stops.
std::vector<std::uint8_t> decodeRunLength(std::span<const std::uint8_t> data,
                                          std::size_t maxOutput = kMaxDecodedStreamBytes);

}  // namespace quorvel::pdf
