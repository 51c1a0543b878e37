#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "zip/errors.h"
#include "zip/zip_bytes.h"
#include "zip/zip_date_time.h"
#include "zip/zip_limits.h"

namespace quorvel::zip {

inline constexpr std::uint16_t kFlagEncrypted = 0x0001;
inline constexpr std::uint16_t kFlagDataDescriptor = 0x0008;
inline constexpr std::uint16_t kFlagStrongEncryption = 0x0040;
inline constexpr std::uint16_t kFlagUtf8 = 0x0800;

inline constexpr int kMethodStored = 0;
inline constexpr int kMethodDeflated = 8;
inline constexpr int kMethodAes = 99;

// The reading state of one decoded archive. The archive and every entry decoded from it share it,
// wherever the entries go, so that an entry always reads with the limits, password and running
// totals of the archive it came from, and the archive bytes live as long as any of its entries.
struct ZipReadState {
    // Contents kept from measuring data-descriptor entries, per archive.
    static constexpr std::uint64_t kMaxPrefetchedBytes = 67108864;  // 64 MiB

    std::shared_ptr<const Bytes> bytes;
    ZipLimits limits;
    std::optional<std::string> password;
    // The platform-verified inflater may be used (decoded archives only).
    bool nativeInflate = false;
    // Uncompressed bytes produced for this archive's entries; only grows.
    std::uint64_t inflatedBytes = 0;
    std::uint64_t prefetchedBytes = 0;
};

// Where a decoded entry lies in its archive, as the directory (or a local header) describes it.
// Stored data is always a view into the archive bytes.
struct ZipEntrySource {
    std::shared_ptr<ZipReadState> archive;
    std::uint16_t versionMadeBy = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    std::uint32_t crc32 = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;  // declared uncompressed size
    std::uint32_t externalAttributes = 0;
    std::int64_t localHeaderOffset = 0;
    std::int64_t dataOffset = 0;
    std::optional<AesInfo> aes;
    // Damage found while decoding; the entry fails with it when read.
    std::optional<std::string> problem;
    // Content inflated and checked while measuring a data-descriptor entry.
    std::shared_ptr<const Bytes> prefetched;

    // The compressedSize stored bytes at dataOffset (the reader has checked that they lie inside
    // the archive unless there is a problem).
    std::span<const std::uint8_t> storedBytes() const;

    // The check byte of traditional encryption: the high byte of the DOS time with a data
    // descriptor, else the high byte of the CRC-32.
    std::uint8_t pkCheckByte() const;

    // The stored DOS stamp as the writer may keep it: none for an invalid date; made anew
    // (carrying out-of-range values) when a field is out of range or the day is over 28; else
    // the stored words bit for bit.
    std::optional<DosStamp> keptDos() const;

    // The modification time of the DOS stamp, or none.
    std::optional<ZipDateTime> modified() const;
};

}  // namespace quorvel::zip
