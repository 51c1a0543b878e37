#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "zip/zip_bytes.h"

namespace quorvel::bounded_archive {

// Input fed to the decoder per step; output is tested block by block against the cap.
inline constexpr std::size_t kInflateInputStep = 65536;
inline constexpr std::size_t kInflateOutputBlock = 65536;

// The limit text shared by every read that would pass its cap.
inline constexpr std::string_view kEntryInflatesPastLimit = "entry inflates past its limit";

// Inflates a raw DEFLATE stream (no zlib or gzip header) in steps, refusing before the output
// would pass cap: ZipLimitException "entry inflates past its limit". Nothing is sized from a
// declared length, so the kept output never exceeds cap (plus one block in flight). Damaged data
// throws ZipFormatException "corrupt DEFLATE stream" or "truncated DEFLATE stream"; bytes after
// the end of the stream are ignored.
zip::Bytes inflateCapped(std::span<const std::uint8_t> raw, std::uint64_t cap);

}  // namespace quorvel::bounded_archive
