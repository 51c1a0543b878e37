#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel::zip {

// Total content a gzip file may inflate to, over all its members.
inline constexpr std::int64_t kGzipMaxContent = 1073741824;

// A zlib stream (RFC 1950): header 78 9C, the raw DEFLATE data of deflateRaw, and the Adler-32
// of data big-endian. Never fails.
std::vector<std::uint8_t> zlibEncode(std::span<const std::uint8_t> data);

// The concatenated content of the members of a gzip file (RFC 1952); bytes after the last member
// that do not start another member are ignored. Throws ZipFormatException ("truncated gzip
// member", "not a gzip file", "gzip reserved flags set", "truncated gzip", "truncated gzip
// header", "truncated gzip trailer", "gzip CRC-32 mismatch", "gzip length mismatch" and the
// decoder's messages), ZipUnsupportedException "gzip compression method", and
// ZipLimitException once the members together pass kGzipMaxContent.
std::vector<std::uint8_t> gzipDecode(std::span<const std::uint8_t> data);

}  // namespace quorvel::zip
