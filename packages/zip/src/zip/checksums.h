#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorvel::zip {

// CRC-32 (ZIP, gzip, PNG) of data, continuing from crc: crc32(b, crc32(a)) is the CRC-32 of a
// followed by b. The CRC-32 of empty data is 0.
std::uint32_t crc32(std::span<const std::uint8_t> data, std::uint32_t crc = 0);
std::uint32_t crc32(std::string_view data, std::uint32_t crc = 0);

// The raw register update over the first count bytes of data, without the inversion before and
// after: crc32(data, crc) == ~crc32Register(data, ~crc, data.size()). For readers that keep the
// register themselves (start with 0xFFFFFFFF, invert the result). count is clamped to the data.
std::uint32_t crc32Register(std::span<const std::uint8_t> data, std::uint32_t reg, std::size_t count);

// One table step without inversion: table[(reg ^ byte) & 0xFF] ^ (reg >> 8). The traditional
// ZIP encryption keys are updated with it.
std::uint32_t crc32Byte(std::uint32_t reg, std::uint8_t byte);

// Adler-32 (RFC 1950) of data; 1 for empty data.
std::uint32_t adler32(std::span<const std::uint8_t> data);
std::uint32_t adler32(std::string_view data);

}  // namespace quorvel::zip
