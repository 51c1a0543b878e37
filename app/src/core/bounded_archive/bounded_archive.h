#pragma once

#include <cstdint>
#include <memory>

#include "zip/zip_archive.h"
#include "zip/zip_bytes.h"
#include "zip/zip_entry.h"

namespace quorvel::bounded_archive {

// Decoder limits of a bounded archive: what the ZIP reader itself accepts while it reads the
// directory. The budget each entry is then read against is far smaller (ZipBudget defaults).
inline constexpr std::uint64_t kDefaultMaxEntries = 10000;
inline constexpr std::uint64_t kDecoderMaxEntryBytes = 1073741824;  // 1 GiB
inline constexpr std::uint64_t kDecoderMaxTotalBytes = 4294967296;  // 4 GiB

// Decodes an archive from users or the network and records one fresh ZipBudget (128 MiB per
// entry, 512 MiB in total) for all of its entries, which boundedContent then reads against.
// The ZIP package's decoding errors pass through.
zip::ZipArchive decodeBoundedArchive(std::shared_ptr<const zip::Bytes> bytes,
                                     std::uint64_t maxEntries = kDefaultMaxEntries);
zip::ZipArchive decodeBoundedArchive(zip::Bytes bytes, std::uint64_t maxEntries = kDefaultMaxEntries);

// The entry's bytes read with readBoundedEntry under the budget recorded for its archive; an
// entry without one gets a fresh default budget, recorded for it. Copies of an entry share its
// record. Entries made from bytes (not decoded) always use a fresh budget.
std::shared_ptr<const zip::Bytes> boundedContent(zip::ZipEntry& entry);

}  // namespace quorvel::bounded_archive
