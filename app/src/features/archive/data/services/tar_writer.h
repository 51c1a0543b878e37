#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "features/archive/data/services/archive_creation_item.h"
#include "features/archive/data/services/archive_output.h"

namespace quorvel::archive {

// The tar stream of archive creation: a ustar header per entry, preceded by a pax extended
// header when the name is not plain ASCII of at most 100 bytes or the file is 8 GiB or more,
// data padded to 512-byte blocks, and two empty blocks at the end.
namespace tar_writer {

inline constexpr std::size_t kBlockSize = 512;
inline constexpr std::size_t kNameField = 100;
inline constexpr std::size_t kPaxNameTail = 80;
// The largest value 11 octal digits hold.
inline constexpr std::int64_t kMaxOctalSize = 0x1FFFFFFFF;

using Block = std::array<std::uint8_t, kBlockSize>;

// Every UTF-16 code unit outside 0x20..0x7E becomes '_'; then only the last max characters stay.
std::string asciiTail(std::string_view text, std::size_t max);

// "<len> key=value\n" where len counts the whole record including its own digits.
std::string paxRecord(std::string_view key, std::string_view value);

// Whole seconds since 1970 (toward zero).
std::int64_t unixSeconds(std::chrono::system_clock::time_point time);

// One ustar block; name must be ASCII of at most 100 bytes.
Block ustarBlock(int mode, std::chrono::system_clock::time_point modified, std::string_view name, std::int64_t size,
                 char typeflag);

// The header block or blocks of one entry.
void writeHeader(ArchiveOutput& output, int mode, std::chrono::system_clock::time_point modified,
                 const std::string& name, std::int64_t size, char typeflag);

// Writes the whole stream for items, reading files through pump. A file shorter than its
// collected size fails with io "changed while it was being compressed"; longer ones are cut.
void writeTar(ArchiveOutput& output, const std::vector<CreationItem>& items, const CancelCheck& checkCancelled,
              const ChunkPump& pump, const CreationProgress& onEntry);

}  // namespace tar_writer
}  // namespace quorvel::archive
