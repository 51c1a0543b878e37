#include "features/archive/data/services/archive_zip_directory.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "zip/zip_names.h"

namespace quorvel::archive {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr std::uint32_t kZip64EndSignature = 0x06064B50;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr std::size_t kEndRecordBytes = 22;
constexpr std::size_t kLocatorBytes = 20;
constexpr std::size_t kZip64EndBytes = 56;
constexpr std::size_t kCentralBytes = 46;

ArchiveFailure corrupt() { return ArchiveFailure(ArchiveProblem::corrupt); }

std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint64_t u64(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint64_t>(u32(b, at)) | (static_cast<std::uint64_t>(u32(b, at + 4)) << 32);
}
// A 64-bit field read as a signed count; values beyond the signed range are damage.
std::int64_t signed64(std::uint64_t value) {
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        throw corrupt();
    }
    return static_cast<std::int64_t>(value);
}

std::vector<std::uint8_t> readExactly(const ArchiveReadFile& file, std::int64_t offset, std::size_t count,
                                      std::size_t& got) {
    std::vector<std::uint8_t> bytes(count);
    got = file.readAt(offset, bytes);
    return bytes;
}

ArchiveZipEntry decodeRecord(std::span<const std::uint8_t> record) {
    ArchiveZipEntry entry;
    const std::uint16_t versionMadeBy = u16(record, 4);
    const std::uint16_t flags = u16(record, 8);
    entry.method = u16(record, 10);
    const std::uint16_t dosTime = u16(record, 12);
    const std::uint16_t dosDate = u16(record, 14);
    entry.crc32 = u32(record, 16);
    const std::uint32_t compressed = u32(record, 20);
    const std::uint32_t uncompressed = u32(record, 24);
    const std::size_t nameLength = u16(record, 28);
    const std::size_t extraLength = u16(record, 30);
    const std::uint32_t external = u32(record, 38);
    const std::uint32_t offset = u32(record, 42);

    const auto nameBytes = record.subspan(kCentralBytes, nameLength);
    entry.name = (flags & 0x0800) != 0 ? zip::decodeUtf8Lenient(nameBytes) : archiveZipLegacyName(nameBytes);
    entry.compressedSize = compressed;
    entry.uncompressedSize = uncompressed;
    entry.localHeaderOffset = offset;

    const auto extra = record.subspan(kCentralBytes + nameLength, extraLength);
    std::size_t at = 0;
    while (at + 4 <= extra.size()) {
        const std::uint16_t id = u16(extra, at);
        const std::size_t dataSize = u16(extra, at + 2);
        const std::size_t dataStart = at + 4;
        // The block's data are bounded by the extra field, whatever their declared size.
        const std::size_t dataEnd = std::min(dataStart + dataSize, extra.size());
        if (id == 1) {
            std::size_t point = dataStart;
            const auto take = [&](std::uint32_t field, std::int64_t& value) {
                if (field == 0xFFFFFFFFu && point + 8 <= dataEnd) {
                    value = signed64(u64(extra, point));
                    point += 8;
                }
            };
            take(uncompressed, entry.uncompressedSize);
            take(compressed, entry.compressedSize);
            take(offset, entry.localHeaderOffset);
        }
        at = dataStart + dataSize;
    }

    const std::uint32_t upper = external >> 16;
    const bool unixAttributes = (versionMadeBy >> 8) == 3 || upper != 0;
    const std::uint32_t fileType = upper & 0xF000;
    entry.folder = (!entry.name.empty() && entry.name.back() == '/') || (external & 0x10) != 0 ||
                   (unixAttributes && fileType == 0x4000);
    entry.link = unixAttributes && fileType == 0xA000;
    entry.encrypted = (flags & 0x0001) != 0;
    entry.modified = archiveTimeFromDos(dosDate, dosTime);
    return entry;
}

}  // namespace

std::string archiveZipLegacyName(std::span<const std::uint8_t> bytes) { return zip::decodeZipText(bytes, false); }

std::optional<ArchiveTime> archiveTimeFromDos(std::uint16_t date, std::uint16_t time) {
    if (date == 0) {
        return std::nullopt;
    }
    std::tm fields{};
    fields.tm_year = 1980 + (date >> 9) - 1900;
    fields.tm_mon = ((date >> 5) & 15) - 1;
    fields.tm_mday = date & 31;
    fields.tm_hour = time >> 11;
    fields.tm_min = (time >> 5) & 63;
    fields.tm_sec = (time & 31) * 2;
    fields.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&fields);
    if (seconds == static_cast<std::time_t>(-1)) {
        return std::nullopt;
    }
    return std::chrono::time_point_cast<ArchiveTime::duration>(std::chrono::system_clock::from_time_t(seconds));
}

std::vector<ArchiveZipEntry> readArchiveZipDirectory(const ArchiveReadFile& file, std::int64_t length,
                                                     const ArchiveLimits& limits) {
    if (length < static_cast<std::int64_t>(kEndRecordBytes)) {
        throw corrupt();
    }
    const std::int64_t tailLength = std::min(length, kZipEndSearchBytes);
    const std::int64_t tailStart = length - tailLength;
    std::size_t got = 0;
    const std::vector<std::uint8_t> tail = readExactly(file, tailStart, static_cast<std::size_t>(tailLength), got);
    if (got < static_cast<std::size_t>(tailLength)) {
        throw corrupt();
    }
    std::optional<std::size_t> endAt;
    for (std::size_t i = tail.size() - kEndRecordBytes + 1; i-- > 0;) {
        if (u32(tail, i) == kEndSignature) {
            endAt = i;
            break;
        }
    }
    if (!endAt) {
        throw corrupt();
    }
    std::int64_t count = u16(tail, *endAt + 10);
    std::int64_t directorySize = u32(tail, *endAt + 12);
    std::int64_t directoryOffset = u32(tail, *endAt + 16);

    const std::int64_t endPosition = tailStart + static_cast<std::int64_t>(*endAt);
    if (endPosition >= static_cast<std::int64_t>(kLocatorBytes)) {
        const auto locator = readExactly(file, endPosition - static_cast<std::int64_t>(kLocatorBytes), kLocatorBytes, got);
        if (got == kLocatorBytes && u32(locator, 0) == kZip64LocatorSignature) {
            const std::uint64_t recordOffset = u64(locator, 8);
            if (recordOffset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ||
                static_cast<std::int64_t>(recordOffset) > length - static_cast<std::int64_t>(kZip64EndBytes)) {
                throw corrupt();
            }
            const auto record = readExactly(file, static_cast<std::int64_t>(recordOffset), kZip64EndBytes, got);
            if (got < kZip64EndBytes || u32(record, 0) != kZip64EndSignature) {
                throw corrupt();
            }
            count = signed64(u64(record, 32));
            directorySize = signed64(u64(record, 40));
            directoryOffset = signed64(u64(record, 48));
        }
    }
    if (count > limits.maxEntries) {
        throw ArchiveFailure(ArchiveProblem::tooManyEntries);
    }
    long long cap = 0;
    if (__builtin_mul_overflow(std::max<std::int64_t>(count, 1), kZipDirectoryBytesPerEntry, &cap) ||
        __builtin_add_overflow(cap, kZipDirectorySlackBytes, &cap)) {
        cap = std::numeric_limits<long long>::max();
    }
    if (directoryOffset < 0 || directorySize < 0 || directorySize > length || directoryOffset > length - directorySize ||
        directorySize > cap) {
        throw corrupt();
    }
    const std::vector<std::uint8_t> directory =
        readExactly(file, directoryOffset, static_cast<std::size_t>(directorySize), got);
    if (got < directory.size()) {
        throw corrupt();
    }
    const std::span<const std::uint8_t> data(directory);
    std::vector<ArchiveZipEntry> entries;
    std::size_t at = 0;
    while (static_cast<std::int64_t>(entries.size()) < count) {
        if (data.size() - at < kCentralBytes || u32(data, at) != kCentralSignature) {
            break;
        }
        const std::size_t recordLength = kCentralBytes + u16(data, at + 28) + u16(data, at + 30) + u16(data, at + 32);
        if (recordLength > data.size() - at) {
            break;
        }
        entries.push_back(decodeRecord(data.subspan(at, recordLength)));
        at += recordLength;
    }
    if (static_cast<std::int64_t>(entries.size()) < count) {
        throw corrupt();
    }
    return entries;
}

}  // namespace quorvel::archive
