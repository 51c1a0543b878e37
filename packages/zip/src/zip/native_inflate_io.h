#pragma once

#include <cstdint>
#include <span>

namespace quorvel::zip {

// Inflates a raw DEFLATE stream with the platform's zlib and proves at once that it is valid for
// a strict decoder, that it inflates to exactly buffer.size() - 16 bytes and that those bytes
// have expectedCrc. On true the content is in the buffer's first size() - 16 bytes; on false the
// buffer holds nothing usable and the caller falls back (inflateRawPrefixInto on the same
// buffer) or rejects the stream. Never throws; false also when no secure random source exists.
bool inflateVerifiedNative(std::span<const std::uint8_t> stream, std::span<std::uint8_t> buffer,
                           std::uint32_t expectedCrc);

}  // namespace quorvel::zip
