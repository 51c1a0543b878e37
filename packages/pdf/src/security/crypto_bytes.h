#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel::pdf {

// Byte buffers of the security layer. Inputs are views so callers can pass any contiguous bytes.
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

}  // namespace quorvel::pdf
