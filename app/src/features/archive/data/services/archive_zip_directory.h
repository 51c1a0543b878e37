#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "features/archive/data/services/archive_file_system.h"
#include "features/archive/data/services/archive_records.h"

namespace quorvel::archive {

// One central-directory record as the archive tool needs it.
struct ArchiveZipEntry {
    std::string name;
    std::uint16_t method = 0;
    bool encrypted = false;
    std::uint32_t crc32 = 0;
    std::int64_t compressedSize = 0;
    std::int64_t uncompressedSize = 0;
    std::int64_t localHeaderOffset = 0;
    bool folder = false;
    bool link = false;  // a record can be both; it is then handled as a link
    std::optional<ArchiveTime> modified;
};

// Bytes of the end record plus the largest comment: the tail searched for the end record.
inline constexpr std::int64_t kZipEndSearchBytes = 65557;
// Directory bytes allowed per declared entry, on top of kZipDirectorySlackBytes.
inline constexpr std::int64_t kZipDirectoryBytesPerEntry = 512;
inline constexpr std::int64_t kZipDirectorySlackBytes = 1048576;

// Reads the end records and the central directory of a ZIP file on disk, and nothing else.
// Throws ArchiveFailure corrupt or tooManyEntries (without path), ArchiveFileError for read errors.
std::vector<ArchiveZipEntry> readArchiveZipDirectory(const ArchiveReadFile& file, std::int64_t length,
                                                     const ArchiveLimits& limits);

// The text of a name stored without the UTF-8 flag: strict UTF-8, else code page 437.
std::string archiveZipLegacyName(std::span<const std::uint8_t> bytes);

// The local time of an MS-DOS date and time; none for date 0. Out-of-range fields carry over as a
// calendar does (month 0 is December of the year before).
std::optional<ArchiveTime> archiveTimeFromDos(std::uint16_t date, std::uint16_t time);

}  // namespace quorvel::archive
