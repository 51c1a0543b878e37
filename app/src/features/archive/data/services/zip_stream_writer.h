#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include "features/archive/data/services/archive_creation_item.h"
#include "features/archive/data/services/archive_output_file.h"
#include "features/archive/data/services/compression_level.h"

namespace quorvel::archive {

// Streams the ZIP output of archive creation into a file: local header with placeholders, the
// entry's data, then the CRC-32 and sizes written back in place (no data descriptors). Only the
// central-directory records stay in memory. ZIP64 records only where a value needs them.
namespace zip_stream_writer {

// Files of at least this size when collected get a ZIP64 local header.
inline constexpr std::int64_t kZip64EntryThreshold = 0xFF000000;
inline constexpr std::uint64_t kMax32 = 0xFFFFFFFF;
inline constexpr std::size_t kMaxEntries16 = 0xFFFF;

struct DosDateTime {
    std::uint16_t time = 0;
    std::uint16_t date = 0;
};

// Local time, year clamped to 1980..2107; seconds halved.
DosDateTime dosDateTime(std::chrono::system_clock::time_point modified);

// Extensions stored rather than deflated below maximum ("jpg", "zip", "docx", ...).
bool isAlreadyCompressedPath(std::string_view path);

// 0 (stored) or 8 (deflated) for an item at a level.
std::uint16_t methodFor(const CreationItem& item, CompressionLevel level);

void writeZip(ArchiveOutputFile& file, const std::vector<CreationItem>& items, CompressionLevel level,
              const CancelCheck& checkCancelled, const ChunkPump& pump, const CreationProgress& onEntry);

}  // namespace zip_stream_writer
}  // namespace quorvel::archive
